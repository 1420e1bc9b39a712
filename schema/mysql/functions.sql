-- Functions and procedures that the system's statements call on a MySQL family database.
-- They give the results of the Jet functions of the same names under the regional rules of
-- Argentina (decimal comma, thousands point, dd/mm/yyyy). Each routine ends at a line holding
-- only "$$"; the installer drops and creates them one by one.
-- JET_* are helpers of the others.

-- Jet's conversions read numbers past blanks, tabs and line ends.
CREATE FUNCTION JET_WITHOUT_BLANKS(v VARCHAR(255)) RETURNS VARCHAR(255) CHARSET utf8mb4
    DETERMINISTIC NO SQL
BEGIN
    RETURN REPLACE(REPLACE(REPLACE(REPLACE(v, ' ', ''), CHAR(9), ''), CHAR(10), ''), CHAR(13), '');
END
$$

-- A number written as Jet reads it ("1.234,56", "-12,5", "1234.56" from a numeric column), as
-- normalised text with a decimal point; Null when the text is no number.
CREATE FUNCTION JET_NUMBER_TEXT(v VARCHAR(255)) RETURNS VARCHAR(255) CHARSET utf8mb4
    DETERMINISTIC NO SQL
BEGIN
    DECLARE s VARCHAR(255) DEFAULT REPLACE(JET_WITHOUT_BLANKS(v), '$', '');
    IF LOCATE(',', s) > 0 THEN
        SET s = REPLACE(REPLACE(s, '.', ''), ',', '.');
    ELSEIF CHAR_LENGTH(s) - CHAR_LENGTH(REPLACE(s, '.', '')) > 1 THEN
        SET s = REPLACE(s, '.', '');
    END IF;
    IF s IS NULL OR s NOT REGEXP '^[+-]?([0-9]+([.][0-9]*)?|[.][0-9]+)([eE][+-]?[0-9]+)?$' THEN
        RETURN NULL;
    END IF;
    RETURN s;
END
$$

-- The same number as a value; a text that is no number fails as Jet's conversions do.
CREATE FUNCTION JET_NUMBER(v VARCHAR(255)) RETURNS DECIMAL(38,10)
    DETERMINISTIC NO SQL
BEGIN
    DECLARE s VARCHAR(255) DEFAULT JET_NUMBER_TEXT(v);
    IF v IS NULL THEN
        RETURN NULL;
    END IF;
    IF s IS NULL THEN
        SIGNAL SQLSTATE '22018' SET MESSAGE_TEXT = 'No coinciden los tipos de datos.';
    END IF;
    RETURN CAST(s AS DECIMAL(38,10));
END
$$

-- Rounds halves to the even neighbour, as Jet's conversions CCur and CLng do.
CREATE FUNCTION JET_ROUND_EVEN(n DECIMAL(38,10), places INT) RETURNS DECIMAL(38,10)
    DETERMINISTIC NO SQL
BEGIN
    DECLARE factor DECIMAL(20,0) DEFAULT CAST(CONCAT('1', REPEAT('0', places)) AS DECIMAL(20,0));
    DECLARE scaled DECIMAL(60,10);
    DECLARE whole DECIMAL(60,0);
    IF n IS NULL THEN
        RETURN NULL;
    END IF;
    SET scaled = n * factor;
    SET whole = FLOOR(scaled);
    IF scaled - whole > 0.5 OR (scaled - whole = 0.5 AND MOD(whole, 2) <> 0) THEN
        SET whole = whole + 1;
    END IF;
    RETURN whole / factor;
END
$$

-- A date and time written as Jet reads it: "dd/mm/yyyy", "dd-mm-yy", "dd.mm.yyyy", ISO
-- "yyyy-mm-dd" or "yyyy/mm/dd", each with an optional "hh:mm[:ss]"; a time alone falls on 30/12/1899. Null
-- when the text is no date.
CREATE FUNCTION JET_PARSE_DATETIME(v VARCHAR(64)) RETURNS DATETIME
    DETERMINISTIC NO SQL
BEGIN
    DECLARE s VARCHAR(64);
    DECLARE datePart VARCHAR(64);
    DECLARE timePart VARCHAR(64) DEFAULT '';
    DECLARE y, m, d INT;
    DECLARE result DATETIME;
    IF v IS NULL THEN
        RETURN NULL;
    END IF;
    SET s = REPLACE(TRIM(v), 'T', ' ');
    IF s REGEXP '^[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?$' THEN
        SET datePart = '', timePart = s;
    ELSE
        SET datePart = SUBSTRING_INDEX(s, ' ', 1);
        SET timePart = TRIM(SUBSTRING(s, CHAR_LENGTH(datePart) + 1));
    END IF;
    IF datePart = '' THEN
        SET y = 1899, m = 12, d = 30;
    ELSEIF datePart REGEXP '^[0-9]{4}[/.-][0-9]{1,2}[/.-][0-9]{1,2}$' THEN
        SET datePart = REPLACE(REPLACE(datePart, '.', '-'), '/', '-');
        SET y = SUBSTRING_INDEX(datePart, '-', 1);
        SET m = SUBSTRING_INDEX(SUBSTRING_INDEX(datePart, '-', 2), '-', -1);
        SET d = SUBSTRING_INDEX(datePart, '-', -1);
    ELSEIF datePart REGEXP '^[0-9]{1,2}[/.-][0-9]{1,2}[/.-]([0-9]{2}|[0-9]{4})$' THEN
        SET datePart = REPLACE(REPLACE(datePart, '.', '/'), '-', '/');
        SET d = SUBSTRING_INDEX(datePart, '/', 1);
        SET m = SUBSTRING_INDEX(SUBSTRING_INDEX(datePart, '/', 2), '/', -1);
        SET y = SUBSTRING_INDEX(datePart, '/', -1);
        IF CHAR_LENGTH(SUBSTRING_INDEX(datePart, '/', -1)) = 2 THEN
            SET y = y + IF(y < 30, 2000, 1900);
        END IF;
    ELSE
        RETURN NULL;
    END IF;
    IF y < 100 OR m < 1 OR m > 12 OR d < 1 THEN
        RETURN NULL;
    END IF;
    SET result = MAKEDATE(y, 1) + INTERVAL (m - 1) MONTH;
    IF d > DAY(LAST_DAY(result)) THEN
        RETURN NULL;
    END IF;
    SET result = result + INTERVAL (d - 1) DAY;
    IF timePart = '' THEN
        RETURN result;
    END IF;
    IF timePart NOT REGEXP '^[0-9]{1,2}:[0-9]{2}(:[0-9]{2}([.][0-9]+)?)?$' THEN
        RETURN NULL;
    END IF;
    SET timePart = SUBSTRING_INDEX(timePart, '.', 1);
    IF SUBSTRING_INDEX(timePart, ':', 1) > 23 OR SUBSTRING_INDEX(SUBSTRING_INDEX(timePart, ':', 2), ':', -1) > 59
        OR (CHAR_LENGTH(timePart) > 5 AND SUBSTRING_INDEX(timePart, ':', -1) > 59) THEN
        RETURN NULL;
    END IF;
    RETURN result + INTERVAL TIME_TO_SEC(IF(CHAR_LENGTH(timePart) <= 5, CONCAT(timePart, ':00'), timePart)) SECOND;
END
$$

CREATE FUNCTION JET_DATETIME(v VARCHAR(64)) RETURNS DATETIME
    DETERMINISTIC NO SQL
BEGIN
    DECLARE result DATETIME DEFAULT JET_PARSE_DATETIME(v);
    IF v IS NOT NULL AND result IS NULL THEN
        SIGNAL SQLSTATE '22007' SET MESSAGE_TEXT = 'No coinciden los tipos de datos.';
    END IF;
    RETURN result;
END
$$

-- A Jet date mask ("dd/mm/yyyy", "hh:nn", "mm/yyyy") as a DATE_FORMAT mask; "m" after "h" and
-- ":" is minutes, as in Jet.
CREATE FUNCTION JET_DATE_MASK(mask VARCHAR(255)) RETURNS VARCHAR(255) CHARSET utf8mb4
    DETERMINISTIC NO SQL
BEGIN
    DECLARE lowered VARCHAR(255) DEFAULT LOWER(mask);
    DECLARE out_mask VARCHAR(255) DEFAULT '';
    DECLARE i INT DEFAULT 1;
    DECLARE n INT;
    DECLARE c CHAR(1);
    DECLARE afterHour INT DEFAULT 0;
    WHILE i <= CHAR_LENGTH(lowered) DO
        SET c = SUBSTRING(lowered, i, 1), n = 1;
        WHILE i + n <= CHAR_LENGTH(lowered) AND SUBSTRING(lowered, i + n, 1) = c DO
            SET n = n + 1;
        END WHILE;
        SET out_mask = CONCAT(out_mask, CASE
            WHEN c = 'd' THEN IF(n >= 2, '%d', '%e')
            WHEN c = 'm' AND afterHour THEN '%i'
            WHEN c = 'm' THEN ELT(LEAST(n, 4), '%c', '%m', '%b', '%M')
            WHEN c = 'y' THEN IF(n >= 3, '%Y', '%y')
            WHEN c = 'h' THEN IF(n >= 2, '%H', '%k')
            WHEN c = 'n' THEN '%i'
            WHEN c = 's' THEN '%S'
            ELSE SUBSTRING(mask, i, n) END);
        SET afterHour = (c = 'h') OR (afterHour AND c = ':');
        SET i = i + n;
    END WHILE;
    RETURN out_mask;
END
$$

-- A number under a Jet number mask ("0000", "0.00", "#,##0.00", "0.00%"), with the decimal
-- comma and the thousands point; halves round away from zero, as Jet's Format does.
CREATE FUNCTION JET_FORMAT_NUMBER(n DECIMAL(38,10), mask VARCHAR(255)) RETURNS VARCHAR(255) CHARSET utf8mb4
    DETERMINISTIC NO SQL
BEGIN
    DECLARE firstPos INT DEFAULT REGEXP_INSTR(mask, '[0#.,]');
    DECLARE lastPos INT;
    DECLARE body, prefix, suffix, intMask, decMask, digits, intDigits, fracDigits, grouped VARCHAR(255);
    DECLARE decimals, minDecimals, minInt INT;
    DECLARE rounded DECIMAL(38,10);
    IF n IS NULL THEN
        RETURN NULL;
    END IF;
    IF firstPos = 0 THEN
        RETURN mask;
    END IF;
    SET lastPos = CHAR_LENGTH(mask) - REGEXP_INSTR(REVERSE(mask), '[0#.,]') + 1;
    SET prefix = LEFT(mask, firstPos - 1), suffix = SUBSTRING(mask, lastPos + 1);
    SET body = SUBSTRING(mask, firstPos, lastPos - firstPos + 1);
    IF LOCATE('%', suffix) > 0 THEN
        SET n = n * 100;
    END IF;
    SET intMask = SUBSTRING_INDEX(body, '.', 1);
    SET decMask = IF(LOCATE('.', body) > 0, REPLACE(SUBSTRING(body, LOCATE('.', body) + 1), ',', ''), '');
    SET decimals = CHAR_LENGTH(decMask);
    SET minDecimals = CHAR_LENGTH(decMask) - CHAR_LENGTH(REPLACE(decMask, '0', ''));
    SET minInt = CHAR_LENGTH(intMask) - CHAR_LENGTH(REPLACE(intMask, '0', ''));
    SET rounded = ROUND(ABS(n), decimals);
    SET digits = CAST(rounded AS CHAR);
    SET intDigits = SUBSTRING_INDEX(digits, '.', 1);
    SET fracDigits = LEFT(RPAD(IF(LOCATE('.', digits) > 0, SUBSTRING_INDEX(digits, '.', -1), ''), decimals, '0'),
                          decimals);
    WHILE CHAR_LENGTH(fracDigits) > minDecimals AND RIGHT(fracDigits, 1) = '0' DO
        SET fracDigits = LEFT(fracDigits, CHAR_LENGTH(fracDigits) - 1);
    END WHILE;
    IF intDigits = '0' AND minInt = 0 THEN
        SET intDigits = '';
    END IF;
    SET intDigits = LPAD(intDigits, GREATEST(minInt, CHAR_LENGTH(intDigits)), '0');
    IF LOCATE(',', intMask) > 0 THEN
        SET grouped = '';
        WHILE CHAR_LENGTH(intDigits) > 3 DO
            SET grouped = CONCAT('.', RIGHT(intDigits, 3), grouped);
            SET intDigits = LEFT(intDigits, CHAR_LENGTH(intDigits) - 3);
        END WHILE;
        SET intDigits = CONCAT(intDigits, grouped);
    END IF;
    RETURN CONCAT(prefix, IF(n < 0 AND rounded <> 0, '-', ''), intDigits,
                  IF(fracDigits = '', '', CONCAT(',', fracDigits)), suffix);
END
$$

-- Jet's Format under the name the rewrite gives it. Date masks arrive rewritten as DATE_FORMAT
-- masks with dots ("%d.%m.%Y" for every dd/mm/yyyy form); Jet wrote them with the regional
-- separator "/". A value that does not fit the mask comes back as it is, as in Jet.
CREATE FUNCTION FORMAT2(v VARCHAR(255), mask VARCHAR(255)) RETURNS VARCHAR(255) CHARSET utf8mb4
    DETERMINISTIC NO SQL
BEGIN
    DECLARE m VARCHAR(255) DEFAULT mask;
    DECLARE number_text VARCHAR(255);
    DECLARE moment DATETIME;
    IF v IS NULL THEN
        RETURN NULL;
    END IF;
    IF m IS NULL OR m = '' THEN
        RETURN v;
    END IF;
    SET m = CASE LOWER(m)
        WHEN 'short date' THEN '%d/%m/%Y'
        WHEN 'general date' THEN '%d/%m/%Y %H:%i:%S'
        WHEN 'long time' THEN '%H:%i:%S'
        WHEN 'short time' THEN '%H:%i'
        WHEN 'fixed' THEN '0.00'
        WHEN 'standard' THEN '#,##0.00'
        WHEN 'percent' THEN '0.00%'
        WHEN 'currency' THEN '$ #,##0.00'
        ELSE m END;
    IF m REGEXP '%[a-zA-Z]' THEN
        SET m = REPLACE(m, '.', '/');
    ELSEIF LOWER(m) REGEXP '^[dmyhns/:. -]+$' THEN
        SET m = JET_DATE_MASK(m);
    ELSE
        SET number_text = JET_NUMBER_TEXT(v);
        RETURN IF(number_text IS NULL, v, JET_FORMAT_NUMBER(CAST(number_text AS DECIMAL(38,10)), m));
    END IF;
    SET moment = JET_PARSE_DATETIME(v);
    RETURN IF(moment IS NULL, v, DATE_FORMAT(moment, m));
END
$$

-- Jet's Val: the leading number of a text, "." as decimal point, blanks ignored, 0 when none.
CREATE FUNCTION VAL(v VARCHAR(255)) RETURNS DOUBLE
    DETERMINISTIC NO SQL
BEGIN
    DECLARE s VARCHAR(255) DEFAULT JET_WITHOUT_BLANKS(v);
    IF s IS NULL THEN
        RETURN NULL;
    END IF;
    IF UPPER(LEFT(s, 2)) = '&H' THEN
        SET s = REGEXP_SUBSTR(SUBSTRING(s, 3), '^[0-9A-Fa-f]+');
        RETURN IF(IFNULL(s, '') = '', 0, CONV(s, 16, 10));
    END IF;
    SET s = REGEXP_SUBSTR(s, '^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eEdD][+-]?[0-9]+)?');
    IF IFNULL(s, '') = '' THEN
        RETURN 0;
    END IF;
    RETURN CAST(REPLACE(REPLACE(s, 'd', 'e'), 'D', 'e') AS DOUBLE);
END
$$

-- Jet's DateValue: the date of a date text, without its time.
CREATE FUNCTION DATEVALUE(v VARCHAR(64)) RETURNS DATE
    DETERMINISTIC NO SQL
BEGIN
    RETURN DATE(JET_DATETIME(v));
END
$$

-- Jet's CDate: the date and time of a text.
CREATE FUNCTION CDATE(v VARCHAR(64)) RETURNS DATETIME
    DETERMINISTIC NO SQL
BEGIN
    RETURN JET_DATETIME(v);
END
$$

-- Jet's CCur: money with four decimals from a text with the decimal comma (or a number).
CREATE FUNCTION CCUR(v VARCHAR(255)) RETURNS DECIMAL(19,4)
    DETERMINISTIC NO SQL
BEGIN
    RETURN JET_ROUND_EVEN(JET_NUMBER(v), 4);
END
$$

-- Jet's CLng: a 32-bit whole number, halves to even.
CREATE FUNCTION CLNG(v VARCHAR(255)) RETURNS INT
    DETERMINISTIC NO SQL
BEGIN
    DECLARE n DECIMAL(38,10) DEFAULT JET_ROUND_EVEN(JET_NUMBER(v), 0);
    IF n < -2147483648 OR n > 2147483647 THEN
        SIGNAL SQLSTATE '22003' SET MESSAGE_TEXT = 'Desbordamiento';
    END IF;
    RETURN n;
END
$$

-- Jet's CDbl.
CREATE FUNCTION CDBL(v VARCHAR(255)) RETURNS DOUBLE
    DETERMINISTIC NO SQL
BEGIN
    RETURN JET_NUMBER(v);
END
$$

-- Jet's CStr: the value as text.
CREATE FUNCTION CSTR(v VARCHAR(1000)) RETURNS VARCHAR(1000) CHARSET utf8mb4
    DETERMINISTIC NO SQL
BEGIN
    RETURN v;
END
$$

-- Jet's IIf. A stored function has one result type: text, which MySQL turns back into a number
-- wherever the statement computes with it.
CREATE FUNCTION IIF(cond DOUBLE, when_true VARCHAR(1000), when_false VARCHAR(1000)) RETURNS VARCHAR(1000)
    CHARSET utf8mb4 DETERMINISTIC NO SQL
BEGIN
    RETURN IF(cond IS NOT NULL AND cond <> 0, when_true, when_false);
END
$$

-- Jet's Nz with its value for Null.
CREATE FUNCTION NZ(v VARCHAR(1000), when_null VARCHAR(1000)) RETURNS VARCHAR(1000) CHARSET utf8mb4
    DETERMINISTIC NO SQL
BEGIN
    RETURN IFNULL(v, when_null);
END
$$

-- The highest number of a voucher series, in the column VNum (Null for an empty series). The
-- letter takes part only when given; the point of sale only for Facturas. Each case has its own
-- SELECT: a condition that may or may not hold the letter keeps the server from reading the
-- number off the series index, and it then reads every voucher of the type.
CREATE PROCEDURE MaxNum(IN pTipo INT, IN pTabla VARCHAR(64), IN pLetra VARCHAR(10), IN pBoca INT,
                        IN pEmpresa INT, IN pSucursal INT)
    READS SQL DATA
BEGIN
    IF LOWER(pTabla) = 'facturas' AND IFNULL(pLetra, '') = '' THEN
        SELECT MAX(Numero) AS VNum FROM Facturas
         WHERE Tipo = pTipo AND Empresa = pEmpresa AND Sucursal = pSucursal AND Boca = pBoca;
    ELSEIF LOWER(pTabla) = 'facturas' THEN
        SELECT MAX(Numero) AS VNum FROM Facturas
         WHERE Tipo = pTipo AND Letra = pLetra
           AND Empresa = pEmpresa AND Sucursal = pSucursal AND Boca = pBoca;
    ELSEIF LOWER(pTabla) = 'presupuestos' AND IFNULL(pLetra, '') = '' THEN
        SELECT MAX(Numero) AS VNum FROM Presupuestos
         WHERE Tipo = pTipo AND Empresa = pEmpresa AND Sucursal = pSucursal;
    ELSEIF LOWER(pTabla) = 'presupuestos' THEN
        SELECT MAX(Numero) AS VNum FROM Presupuestos
         WHERE Tipo = pTipo AND Letra = pLetra AND Empresa = pEmpresa AND Sucursal = pSucursal;
    ELSE
        SIGNAL SQLSTATE '42S02' SET MESSAGE_TEXT = 'MaxNum: la tabla debe ser Facturas o Presupuestos';
    END IF;
END
$$
