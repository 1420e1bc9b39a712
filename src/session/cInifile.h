#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

// One entry of an INI file at a time: set Path, Section and Key (and Default), then read or write
// Value. Nothing is cached; every read goes to the file.
class cInifile {
public:
    std::int32_t LastReturnCode() const { return m_lastReturnCode; }
    bool Success() const { return m_lastReturnCode != 0; }
    // Why the last write or delete failed, for the user ("No se pudo escribir el archivo ..."),
    // empty after one that worked.
    const QString &LastFailure() const { return m_lastFailure; }

    void setDefault(const QString &sDefault) { m_default = sDefault; }
    const QString &Default() const { return m_default; }
    void setPath(const QString &sPath) { m_path = sPath; }
    const QString &Path() const { return m_path; }
    void setKey(const QString &sKey) { m_key = sKey; }
    const QString &Key() const { return m_key; }
    void setSection(const QString &sSection) { m_section = sSection; }
    const QString &Section() const { return m_section; }

    // The entry, cut to 254 characters, or Default when it is missing or empty.
    QString Value() const;
    // Writes the entry without its NUL characters; creates the file and the section.
    void setValue(const QString &sValue);

    void DeleteKey();
    void DELETESection();
    // The key names of Section, each followed by a NUL.
    QString INISection() const;
    // Removes the whole section Section; the text given is not written.
    void setINISection(const QString &sSection);
    // The section names of the file, each followed by a NUL.
    QString Sections() const;

    // The names as a list; iCount is its length (entry 1 of the original numbering is first).
    void EnumerateCurrentSection(QStringList &sKey, std::int32_t &iCount) const;
    void EnumerateAllSections(QStringList &sSections, std::int32_t &iCount) const;

    // Position and state of a window under Section, in twips.
    void SaveFormPosition(QWidget *frmThis);
    void LoadFormPosition(QWidget *frmThis, std::int32_t lMinWidth = 0, std::int32_t lMinHeight = 0);

    // The text as a 32-bit integer by the Spanish (Argentina) number rules, halves to even;
    // lDefault when it is not one.
    static std::int32_t CLngDefault(const QString &sString, std::int32_t lDefault);

private:
    QString resolvedPath() const;

    QString m_path;
    QString m_section;
    QString m_key;
    QString m_default;
    QString m_lastFailure;
    std::int32_t m_lastReturnCode = 0;
};
