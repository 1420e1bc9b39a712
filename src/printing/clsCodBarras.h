#pragma once

#include <QString>

// The layout of the barcodes scales print for weighed products: where the flag, product code,
// check digit, price (integer and decimal digits) and quantity stand among the digits, each as a
// start and a length, kept in the option table of the current company and branch as "start;length".
// The three switches (custom layout, flag text, quantity instead of price) are read when the object
// is made and written back by Terminar, which the destructor calls.
class clsCodBarras {
public:
    clsCodBarras();
    ~clsCodBarras();
    clsCodBarras(const clsCodBarras &) = delete;
    clsCodBarras &operator=(const clsCodBarras &) = delete;

    static int GetStart(const QString &texto);
    static int GetLenght(const QString &texto);
    // Start and length of a "start;length" text: false without ";"; with another number of parts
    // true and nothing set; a part that is not a number leaves its value as it was.
    static bool GetValues(const QString &texto, int &start, int &lenght);

    int FlagStart = 0, FlagLenght = 0;
    int ProductStart = 0, ProductLenght = 0;
    int ValidationStart = 0, ValidationLenght = 0;
    int PrecioIntStart = 0, PrecioIntLenght = 0;
    int PrecioFloatStart = 0, PrecioFloatLenght = 0;
    int CantidadLenght = 0, CantidadStart = 0;
    bool UsarCantidades = false;
    bool Custom = false;
    QString flag;

    void LoadConfigutation();
    void SaveConfigaration();
    // Writes the three switches back; once, also when called before the destructor.
    void Terminar();

private:
    bool m_terminado = false;
};
