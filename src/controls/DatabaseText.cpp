/*
 * Turns key presses in a line edit into completions read from a database column. eventFilter
 * passes printable characters and Backspace to Teclear, which asks Completa whether the connection
 * and names are usable, has Buscar look for a stored value, and writes it back with the untyped
 * rest selected. The next key replaces that rest, because the typed part is taken as the text left
 * of the selection. Changing the file, table or field drops the cached name check.
 */
#include "controls/DatabaseText.h"

#include "common/basFuncionesCompartidasADOVentanas.h"
#include "controls/PropertyBag.h"
#include "controls/TeclasVb.h"
#include "controls/Twips.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

constexpr int Alto = 285;

// A table or column name as the statement can hold it between brackets.
bool NombreAceptable(const QString &nombre) {
    // A closing bracket never matches, so an accepted name can't end its bracketed identifier
    // early.
    static const QRegularExpression aceptable(QStringLiteral(R"(^[\p{L}\p{N}_ ]+$)"));
    return aceptable.match(nombre).hasMatch();
}

QString Corchetes(const QString &nombre) {
    return QLatin1Char('[') + nombre + QLatin1Char(']');
}

}  // namespace

DatabaseText::DatabaseText(QWidget *parent) : QWidget(parent), txtData(new QLineEdit(this)) {
    setObjectName(QStringLiteral("DatabaseText"));
    txtData->setObjectName(QStringLiteral("txtData"));
    txtData->installEventFilter(this);
    setFocusProxy(txtData);
    resize(controls::APixeles(4096), controls::APixeles(Alto));
}

DatabaseText::~DatabaseText() = default;

void DatabaseText::SetDataBase(const QString &value) {
    if (value.isEmpty()) return;
    m_dataBase = value;
    m_nombresValidos.reset();
    try {
        if (!m_conexion) m_conexion = std::make_unique<platform::db::Connection>();
        if (m_conexion->isOpen()) m_conexion->close();
        // Cleared before the early return and the opening below: once a new name is given, the
        // control no longer counts as connected to the previous file.
        m_conectado = false;
        // Our database files are never made here: a name of no existing file stays unconnected.
        const QString ruta = platform::Paths::resolve(value);
        if (!QFileInfo(ruta).isFile()) return;
        m_conexion->open(ruta);
        m_conectado = true;
    } catch (const platform::VbError &) {
        // The error ends here, so callers learn of a failed opening from Conectado.
        platform::ErrorState::clear();
        m_conectado = false;
    }
}

void DatabaseText::SetDataTable(const QString &value) {
    m_dataTable = value;
    m_nombresValidos.reset();
}

void DatabaseText::SetDataField(const QString &value) {
    m_dataField = value;
    m_nombresValidos.reset();
}

QString DatabaseText::Text() const {
    return txtData->text();
}

void DatabaseText::SetText(const QString &value) {
    txtData->setText(value);
}

bool DatabaseText::Enabled() const {
    return txtData->isEnabled();
}

void DatabaseText::SetEnabled(bool value) {
    txtData->setEnabled(value);
}

// Connected, with the three names set and naming an existing table and column.
bool DatabaseText::Completa() {
    if (!m_conectado || m_dataBase.isEmpty() || m_dataTable.isEmpty() || m_dataField.isEmpty()) return false;
    if (!m_nombresValidos) {
        // Stored before the query runs, so a failing query is remembered as a refusal and isn't
        // repeated at each key.
        m_nombresValidos = false;
        if (NombreAceptable(m_dataTable) && NombreAceptable(m_dataField)) {
            try {
                platform::db::Recordset rs;
                // WHERE 1=0 returns no rows: the statement serves only to find out whether the
                // table and column exist.
                rs.open(QStringLiteral("SELECT ") + Corchetes(m_dataField) + QStringLiteral(" FROM ") +
                            Corchetes(m_dataTable) + QStringLiteral(" WHERE 1=0"),
                        *m_conexion);
                m_nombresValidos = rs.hasField(m_dataField);
            } catch (const platform::VbError &) {
                platform::ErrorState::clear();
            }
        }
    }
    return *m_nombresValidos;
}

std::optional<QString> DatabaseText::Buscar(const QString &typed) {
    // A function's result has no collation of its own on SQLite: the match is told to ignore case.
    const bool sqlite = m_conexion->dialect() != platform::db::Dialect::MySql;
    platform::db::Recordset rs;
    // For a typed "Mad" this compares LEFT(column, 3) with that text. The names are pasted in
    // between brackets, so Completa must have accepted them first. There is no ORDER BY, so the
    // first match is whichever row the database returns first.
    rs.open(QStringLiteral("SELECT ") + Corchetes(m_dataField) + QStringLiteral(" FROM ") +
                Corchetes(m_dataTable) + QStringLiteral(" WHERE LEFT(") + Corchetes(m_dataField) +
                QStringLiteral(", ") + QString::number(typed.size()) + QStringLiteral(") = ") +
                platform::db::SqlQuote::text(typed) +
                (sqlite ? QStringLiteral(" COLLATE NOCASE") : QString()),
            *m_conexion);
    if (rs.EOF_()) return std::nullopt;
    return rs.field(0).value().toString();
}

void DatabaseText::Escribir(const QString &texto) {
    txtData->setText(texto);
    txtData->setCursorPosition(static_cast<int>(texto.size()));
}

bool DatabaseText::Retroceder() {
    const QString texto = txtData->text();
    if (texto.isEmpty()) return true;
    if (!m_locked) {
        if (txtData->hasSelectedText()) {
            // With "Madrid" shown and "drid" selected, four characters come off the end and "Ma"
            // remains. Counting from the end fits the selection Teclear leaves there.
            Escribir(texto.left(texto.size() - txtData->selectedText().size()));
        } else if (txtData->cursorPosition() > 0) {
            // Everything from the character before the cursor onward goes: "Madrid" with the
            // cursor at 3 becomes "Ma".
            Escribir(texto.left(txtData->cursorPosition() - 1));
        }
        return true;
    }
    // A locked text stays whole and the selection grows one character to the left instead. In
    // "Madrid" with "drid" selected, inicio is 2, so 6 - 1 = 5 characters, "adrid", are selected
    // and the next key is tried after "M".
    const int inicio = txtData->hasSelectedText() ? txtData->selectionStart() : txtData->cursorPosition();
    if (inicio > 0) {
        txtData->setCursorPosition(static_cast<int>(texto.size()));
        txtData->cursorBackward(true, static_cast<int>(texto.size()) - (inicio - 1));
    }
    return true;
}

bool DatabaseText::Teclear(int KeyAscii) {
    // Returning false leaves the key to the line edit, so without usable names the box is an
    // ordinary one.
    if (!Completa()) return false;
    if (KeyAscii == controls::TeclasVb::Back) return Retroceder();
    QChar caracter(KeyAscii);
    if (txtData->text().trimmed().isEmpty()) caracter = caracter.toUpper();
    if (KeyAscii == controls::TeclasVb::Enter) return false;
    // p is the length of the text once the key is added. With "Ma" typed, "drid" selected and "d"
    // pressed, p is 3 and typed is "Mad"; whatever stood right of that point is dropped.
    const int p = (txtData->hasSelectedText() ? txtData->selectionStart() : txtData->cursorPosition()) + 1;
    const QString typed = txtData->text().left(p - 1) + caracter;
    std::optional<QString> hallado;
    try {
        hallado = Buscar(typed);
    } catch (const platform::VbError &) {
        // No completion for this key: it is typed as it is.
        platform::ErrorState::clear();
        Escribir(typed);
        return true;
    }
    if (!hallado) {
        // Reporting the key as handled without writing anything is what refuses it.
        if (m_locked) return true;
        Escribir(typed);
        return true;
    }
    // Keeps the letters as the user typed them: "MAD" against a stored "Madrid" gives "MADrid", or
    // "Madrid" when case sensitivity is off.
    const QString texto = m_caseSensitive ? typed + hallado->right(hallado->size() - typed.size()) : *hallado;
    txtData->setText(texto);
    txtData->setCursorPosition(static_cast<int>(texto.size()));
    // Selecting backwards from the end leaves the cursor at p: for "Madrid" and p = 3, "rid" is
    // selected.
    txtData->cursorBackward(true, static_cast<int>(texto.size()) - p);
    return true;
}

void DatabaseText::ReadProperties(const controls::PropertyBag &bag) {
    SetDataTable(bag.ReadString(QStringLiteral("DataTable"), QString()));
    SetDataField(bag.ReadString(QStringLiteral("DataField"), QString()));
    // An empty name leaves a connection opened earlier as it is.
    SetDataBase(bag.ReadString(QStringLiteral("DataBase"), QString()));
    SetLocked(bag.ReadBool(QStringLiteral("Locked"), false));
    SetCaseSensitive(bag.ReadBool(QStringLiteral("CaseSensitive"), true));
}

// The password is not written with the window: our files need none, and a window's settings are
// no place for one.
void DatabaseText::WriteProperties(controls::PropertyBag &bag) const {
    bag.WriteProperty(QStringLiteral("DataTable"), m_dataTable, QString());
    bag.WriteProperty(QStringLiteral("DataField"), m_dataField, QString());
    bag.WriteProperty(QStringLiteral("DataBase"), m_dataBase, QString());
    bag.WriteProperty(QStringLiteral("Locked"), m_locked, false);
    bag.WriteProperty(QStringLiteral("CaseSensitive"), m_caseSensitive, true);
}

bool DatabaseText::eventFilter(QObject *watched, QEvent *event) {
    if (watched == txtData && event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            // Dropping the selection keeps the proposed rest as part of the text.
            txtData->deselect();
            txtData->setCursorPosition(0);
            basFuncionesCompartidasADO::TeclaNavegacion(txtData, controls::TeclasVb::Enter);
            return true;
        }
        if (tecla->key() == Qt::Key_Up) {
            basFuncionesCompartidasADO::TeclaNavegacion(txtData, controls::TeclasVb::Up);
            return true;
        }
        // Zero marks keys that completion ignores, such as Left or Delete; they go on to the line
        // edit.
        int codigo = 0;
        if (tecla->key() == Qt::Key_Backspace)
            codigo = controls::TeclasVb::Back;
        else if (!tecla->text().isEmpty() && tecla->text().at(0).isPrint())
            codigo = tecla->text().at(0).unicode();
        if (codigo != 0 && Teclear(codigo)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DatabaseText::resizeEvent(QResizeEvent *) {
    // The corrected size passes this test, so the resize event it causes doesn't correct again.
    if (height() != controls::APixeles(Alto)) resize(width(), controls::APixeles(Alto));
    txtData->setGeometry(0, 0, width(), height());
}
