#include "controls/Password.h"

#include "controls/PropertyBag.h"
#include "controls/Twips.h"

#include <QLineEdit>

Password::Password(QWidget *parent) : QWidget(parent), txtPassword(new QLineEdit(this)) {
    setObjectName(QStringLiteral("Password"));
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    resize(controls::APixeles(2655), controls::APixeles(285));
}

QString Password::GetPassword() const {
    return txtPassword->text();
}

void Password::SetPassword(const QString &value) {
    txtPassword->setText(value);
}

bool Password::Enabled() const {
    return txtPassword->isEnabled();
}

void Password::SetEnabled(bool value) {
    txtPassword->setEnabled(value);
}

void Password::SetMaxLength(std::int16_t value) {
    m_maxLength = value;
    txtPassword->setMaxLength(value > 0 ? value : 32767);
}

// A secret typed at design time would sit in the window's settings in the clear: it is neither
// written nor read back; an old setting under "Password" is passed over.
void Password::ReadProperties(const controls::PropertyBag &bag) {
    SetEnabled(bag.ReadBool(QStringLiteral("Enabled"), true));
    SetMaxLength(static_cast<std::int16_t>(bag.ReadInt(QStringLiteral("MaxLength"), 0)));
}

void Password::WriteProperties(controls::PropertyBag &bag) const {
    bag.WriteProperty(QStringLiteral("Enabled"), Enabled(), true);
    bag.WriteProperty(QStringLiteral("MaxLength"), static_cast<int>(m_maxLength), 0);
}

void Password::resizeEvent(QResizeEvent *) {
    txtPassword->setGeometry(0, 0, width(), height());
}
