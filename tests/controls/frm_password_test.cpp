// The restricted-area prompt and the password field: how the user leaves the prompt, the access
// code kept only as a salted digest, and a secret that never reaches the window's settings.
#include "Teclado.h"
#include "controls/Password.h"
#include "controls/PropertyBag.h"
#include "controls/frmPassword.h"
#include "platform/crypto/ClaveHash.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "session/cInifile.h"
#include "support/Captura.h"
#include "support/ProgramFolderScope.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// gtest builds a new fixture for each test, so none sees the dialogs recorded by another. SetIni()
// looks at the raw file and Guardado() at the one key that holds the access code.
class Prompt : public ::testing::Test {
protected:
    QString SetIni() const {
        QFile f(programa.file("Set.ini"));
        // A file that is missing or cannot be opened gives a null string, so an empty result also
        // covers a Set.ini not yet written.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString Guardado() const {
        cInifile ini;
        ini.setPath(programa.file("Set.ini"));
        ini.setSection("Horarios");
        ini.setKey("Password");
        return ini.Value();
    }
    testsupport::ProgramFolderScope programa;
    platform::ScriptedDialogService dialogos;
};

TEST_F(Prompt, HowTheUserLeavesIt) {
    struct Caso {
        const char *nombre;
        std::function<void(frmPassword &)> accion;
        int esperado;
    };
    // Three outcomes are told apart: 1 for accepting, 3 for cancelling and 0 for the close box,
    // which is also the value before the user does anything.
    const Caso casos[] = {
        {"Enter in the box", [](frmPassword &f) { teclado::Pulsar(f.txtPassword, Qt::Key_Return); }, 1},
        {"Esc", [](frmPassword &f) { teclado::Pulsar(f.txtPassword, Qt::Key_Escape); }, 3},
        {"Aceptar", [](frmPassword &f) { f.cmdAceptar->click(); }, 1},
        {"Cancelar", [](frmPassword &f) { f.cmdCancelar->click(); }, 3},
        {"close box", [](frmPassword &f) { f.close(); }, 0},
    };
    for (const Caso &caso : casos) {
        frmPassword f;
        f.show();
        EXPECT_EQ(f.KeyPressed(), 0);
        caso.accion(f);
        EXPECT_EQ(f.KeyPressed(), caso.esperado) << caso.nombre;
        EXPECT_FALSE(f.isVisible()) << caso.nombre;
    }
    // Two of the cases accept with an empty box, and even those must not create an access code.
    EXPECT_TRUE(Guardado().isEmpty()) << "nothing typed, nothing stored";
}

TEST_F(Prompt, CaptionsAndEmptyBoxAtEachShowing) {
    frmPassword f;
    EXPECT_EQ(f.Title(), "Área Restringida");
    EXPECT_EQ(f.Label(), "Ingrese su Contraseña:");
    f.SetLabel("Clave del supervisor");
    // The colon is added only when the text lacks one, so "Clave:" below does not end up with two.
    EXPECT_EQ(f.Label(), "Clave del supervisor:");
    f.SetLabel("Clave:");
    EXPECT_EQ(f.Label(), "Clave:");
    f.SetTitle("Caja");
    EXPECT_EQ(f.Title(), "Caja");
    // Set before showing on purpose: show() has to wipe it, so a code from an earlier use cannot
    // remain in the box.
    f.SetPassword("1234");
    f.show();
    EXPECT_TRUE(f.Password().isEmpty());
    EXPECT_EQ(f.txtPassword->echoMode(), QLineEdit::Password);
    teclado::Escribir(f.txtPassword, "ab9");
    EXPECT_EQ(f.Password(), "ab9") << "the typed characters, not the dots";
    testsupport::Capturar(&f, "frmPassword");
}

TEST_F(Prompt, TheFirstCodeAcceptedBecomesTheAccessCodeAndOnlyItsDigestIsKept) {
    {
        frmPassword f;
        f.show();
        EXPECT_TRUE(SetIni().isEmpty()) << "loading writes nothing";
        teclado::Escribir(f.txtPassword, "7410");
        teclado::Pulsar(f.txtPassword, Qt::Key_Return);
        // With no code stored yet, the first one typed is saved and counts as valid at once.
        EXPECT_TRUE(f.CodigoValido());
    }
    const QString guardado = Guardado();
    // The digest has four fields separated by $: scheme, iterations, salt and hash. New codes are
    // derived with 600000 iterations.
    EXPECT_TRUE(guardado.startsWith("pbkdf2-sha256$600000$")) << guardado.toStdString();
    EXPECT_FALSE(SetIni().contains("7410"));
    struct Caso {
        const char *codigo;
        bool valido;
    };
    // "0147" has the same digits as the right code in reverse, so a check that ignored their order
    // would fail here.
    for (const Caso caso : {Caso{"7410", true}, Caso{"7411", false}, Caso{"0147", false}, Caso{"", false}}) {
        frmPassword f;
        f.show();
        teclado::Escribir(f.txtPassword, caso.codigo);
        teclado::Pulsar(f.txtPassword, Qt::Key_Return);
        EXPECT_EQ(f.CodigoValido(), caso.valido) << caso.codigo;
    }
    EXPECT_EQ(Guardado(), guardado) << "a later code, right or wrong, does not replace it";
}

TEST_F(Prompt, ADamagedDigestRefusesEveryCodeSaysSoAndStays) {
    // The iteration count travels inside the digest, so one made with 1000 is checked with 1000,
    // which keeps the many attempts below quick.
    const QString bueno = platform::ClaveHash::Derivar("7410", 1000);
    const QStringList partes = bueno.split('$');
    // Field 3 is the hash. Joined to the salt of "7410" it makes a digest that reads correctly but
    // that "7410" does not match.
    const QString otroHash = platform::ClaveHash::Derivar("otro", 1000).split('$')[3];
    struct Caso {
        const char *nombre;
        QString guardado;
        bool avisa;  // a digest edited into another well-formed one cannot be told from a real one
    };
    // left(30) keeps the 19 characters of "pbkdf2-sha256$1000$" and 11 more, so the hash field is
    // gone. Only the last case is well formed, and it fails as a plain wrong code with no warning.
    const Caso casos[] = {
        {"an old numeric digest", "123123", true},
        {"cut short", bueno.left(30), true},
        {"a stray character", bueno + "%", true},
        {"iterations edited away", "pbkdf2-sha256$$" + partes[2] + "$" + partes[3], true},
        {"another well-formed hash", "pbkdf2-sha256$1000$" + partes[2] + "$" + otroHash, false},
    };
    cInifile ini;
    ini.setPath(programa.file("Set.ini"));
    ini.setSection("Horarios");
    ini.setKey("Password");
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ini.setValue(caso.guardado);
        // The stored text itself is among the codes tried: knowing what the file holds must not
        // open the prompt.
        for (const QString &codigo : {QString("7410"), QString("5860314"), QString(), caso.guardado}) {
            // Drops the warnings of the previous attempt, so that texts() holds only this one's.
            dialogos.clear();
            frmPassword f;
            f.show();
            teclado::Escribir(f.txtPassword, codigo);
            teclado::Pulsar(f.txtPassword, Qt::Key_Return);
            // The prompt closes as accepted even when the code is refused, so a caller has to ask
            // CodigoValido() as well as KeyPressed().
            EXPECT_EQ(f.KeyPressed(), frmPassword::Acepto);
            EXPECT_FALSE(f.CodigoValido()) << codigo.toStdString();
            EXPECT_EQ(f.ClaveDaniada(), caso.avisa);
            EXPECT_EQ(dialogos.texts(), caso.avisa ? QStringList{"La clave guardada está dañada: consulte al "
                                                                 "administrador"}
                                                   : QStringList{});
            EXPECT_EQ(Guardado(), caso.guardado) << "nothing replaces it from the prompt";
        }
    }
}

TEST_F(Prompt, AnEmptyKeyTakesTheFirstNonEmptyCode) {
    cInifile ini;
    ini.setPath(programa.file("Set.ini"));
    ini.setSection("Horarios");
    ini.setKey("Password");
    // A key holding only blanks counts as no code at all, not as a damaged digest: no warning
    // appears and a new code can be set.
    ini.setValue("   ");
    frmPassword f;
    f.show();
    teclado::Pulsar(f.txtPassword, Qt::Key_Return);
    EXPECT_FALSE(f.CodigoValido());
    EXPECT_FALSE(platform::ClaveHash::EsHash(Guardado())) << "an empty code is never stored";
    // The same window is shown again after the empty attempt and can still take the first real
    // code.
    f.show();
    teclado::Escribir(f.txtPassword, "55");
    f.Aceptar();
    EXPECT_TRUE(platform::ClaveHash::EsHash(Guardado()));
    EXPECT_TRUE(f.CodigoValido());
    EXPECT_TRUE(dialogos.shown().empty());
}

// The form README gives administrators, made by Python's hashlib: the program reads it.
TEST(ClaveHash, ADigestMadeOutsideTheProgramChecksItsCode) {
    // A fixed digest pins the format: if deriving and checking changed together, round-trip tests
    // would still pass but this one would not.
    const QString hecho =
        "pbkdf2-sha256$1000$c2FsLWRlLWRpZWNpc2Vpcw==$bBHZU2OlPKyAK0CFAo4Fs3zmwqswGKYxcTldOw+TsMA=";
    EXPECT_TRUE(platform::ClaveHash::Verificar(QString::fromUtf8("clave ñ"), hecho));
    EXPECT_FALSE(platform::ClaveHash::Verificar("clave n", hecho));
}

TEST(ClaveHash, DamagedDigestsCheckNothing) {
    const QString bueno = platform::ClaveHash::Derivar("x", 1000);
    // Shows that the untouched digest works, so the refusals below come from the damage.
    ASSERT_TRUE(platform::ClaveHash::Verificar("x", bueno));
    QStringList partes = bueno.split('$');
    // Each entry breaks a different part: missing fields, another scheme, too few iterations, too
    // many, a hash that is not base64, and one of only 3 bytes where SHA-256 gives 32. EsHash()
    // has to refuse them too, not just Verificar().
    const QString malos[] = {"",
                             "x",
                             "pbkdf2-sha256$1000$",
                             "md5$1000$" + partes[2] + "$" + partes[3],
                             "pbkdf2-sha256$10$" + partes[2] + "$" + partes[3],
                             "pbkdf2-sha256$99999999999$" + partes[2] + "$" + partes[3],
                             "pbkdf2-sha256$1000$" + partes[2] + "$%%%",
                             "pbkdf2-sha256$1000$" + partes[2] + "$AAAA"};
    for (const QString &malo : malos) {
        EXPECT_FALSE(platform::ClaveHash::EsHash(malo)) << malo.toStdString();
        EXPECT_FALSE(platform::ClaveHash::Verificar("x", malo)) << malo.toStdString();
    }
    EXPECT_NE(platform::ClaveHash::Derivar("x", 1000), bueno) << "a fresh salt each time";
}

TEST(PasswordField, KeepsTheTypedTextAndNeverStoresIt) {
    Password p;
    p.resize(300, 40);
    p.show();
    EXPECT_EQ(p.txtPassword->geometry(), QRect(0, 0, 300, 40));
    EXPECT_EQ(p.txtPassword->echoMode(), QLineEdit::Password);
    teclado::Escribir(p.txtPassword, "s3creto");
    EXPECT_EQ(p.GetPassword(), "s3creto");
    // Both settings are moved off their defaults so that the bag lists them; the typed secret must
    // not appear beside them.
    p.SetMaxLength(4);
    p.SetEnabled(false);
    controls::PropertyBag bolsa;
    p.WriteProperties(bolsa);
    EXPECT_EQ(bolsa.names(), QStringList({"Enabled", "MaxLength"}));
    EXPECT_FALSE(bolsa.contains("Password"));

    // Built by hand to hold a Password entry, which WriteProperties() never produces. Enabled is
    // left out, so reading has to fall back to true.
    controls::PropertyBag antigua;
    antigua.WriteProperty("Password", "escrito en el diseño", QString());
    antigua.WriteProperty("MaxLength", 8, 0);
    Password q;
    q.ReadProperties(antigua);
    EXPECT_TRUE(q.GetPassword().isEmpty()) << "a stored secret is passed over";
    EXPECT_EQ(q.MaxLength(), 8);
    EXPECT_TRUE(q.Enabled());
    // Lifts the limit of 8 just read from the bag; otherwise the 40 letters would be cut.
    q.SetMaxLength(0);
    teclado::Escribir(q.txtPassword, QString(40, 'a'));
    EXPECT_EQ(q.GetPassword().size(), 40) << "0 is no limit";
}

}  // namespace
