#pragma once

#include <QWidget>
#include <cstdint>

class QLineEdit;

namespace controls {
class PropertyBag;
}

// A one-line box for a secret, every character shown as a dot. The secret itself is never kept
// with the host window's settings.
class Password : public QWidget {
    Q_OBJECT
public:
    explicit Password(QWidget *parent = nullptr);

    QLineEdit *txtPassword;

    // The Password property: the typed text itself.
    QString GetPassword() const;
    void SetPassword(const QString &value);
    bool Enabled() const;
    void SetEnabled(bool value);
    std::int16_t MaxLength() const { return m_maxLength; }
    // 0 is no limit.
    void SetMaxLength(std::int16_t value);

    void ReadProperties(const controls::PropertyBag &bag);
    void WriteProperties(controls::PropertyBag &bag) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::int16_t m_maxLength = 0;
};
