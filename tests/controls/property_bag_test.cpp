/*
 * Checks how a property bag stores values against their defaults and converts them when they are
 * read back. A write compares the value with the default given, and a read supplies its own
 * default for a missing name, so the two defaults need not agree. Stored values that cannot be
 * converted raise error 13.
 */
#include "controls/PropertyBag.h"
#include "platform/runtime/ErrorState.h"
#include "support/VbErrorOf.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

TEST(PropertyBag, ValuesEqualToTheirDefaultAreNotStored) {
    controls::PropertyBag bag;
    bag.WriteProperty("Tipo", 0, 0);
    bag.WriteProperty("Caption", "Cliente", "InputBox");
    bag.WriteProperty("ViewText", false, true);
    EXPECT_EQ(bag.names(), QStringList({"Caption", "ViewText"}));
    // Reading with 4 instead of the 0 used in the write shows that nothing was stored.
    EXPECT_EQ(bag.ReadInt("Tipo", 4), 4);
    // Names are found whatever their case.
    EXPECT_EQ(bag.ReadString("caption", "InputBox"), "Cliente");
    EXPECT_FALSE(bag.ReadBool("ViewText", true));
    // Writing back the default removes the stored value.
    bag.WriteProperty("Caption", "InputBox", "InputBox");
    EXPECT_FALSE(bag.contains("Caption"));
}

TEST(PropertyBag, StoredValueOfTheWrongTypeIsATypeMismatch) {
    controls::PropertyBag bag;
    bag.WriteProperty("Tipo", "fecha", 0);
    try {
        bag.ReadInt("Tipo", 0);
        FAIL() << "no error";
    } catch (const platform::VbError &error) {
        EXPECT_EQ(error.number(), 13);
    }
}

TEST(PropertyBag, ColoursReadAsColoursOrAsTheOriginalsNumbers) {
    controls::PropertyBag bag;
    bag.WriteProperty("Qt", QColor(10, 20, 30), QVariant());
    // Red is in the lowest byte of a numeric colour and blue in the third, so 0x0000FF reads as
    // (255, 0, 0).
    bag.WriteProperty("Rojo", 0x0000FF, QVariant());
    bag.WriteProperty("Azul", 0xFF0000, QVariant());
    // This is 0x8000000F as a signed 32-bit number, while the next value is written unsigned; both
    // forms must resolve to palette colours.
    bag.WriteProperty("CaraDeBoton", -2147483633LL, QVariant());
    bag.WriteProperty("Ventana", static_cast<qint64>(0x80000005), QVariant());
    bag.WriteProperty("Texto", "rojo", QVariant());
    const QPalette paleta = QApplication::palette();
    EXPECT_EQ(bag.ReadColor("Qt", Qt::black), QColor(10, 20, 30));
    EXPECT_EQ(bag.ReadColor("Rojo", Qt::black), QColor(255, 0, 0));
    EXPECT_EQ(bag.ReadColor("Azul", Qt::black), QColor(0, 0, 255));
    EXPECT_EQ(bag.ReadColor("CaraDeBoton", Qt::black), paleta.color(QPalette::Button));
    EXPECT_EQ(bag.ReadColor("Ventana", Qt::black), paleta.color(QPalette::Base));
    EXPECT_EQ(bag.ReadColor("Falta", Qt::green), QColor(Qt::green));
    EXPECT_EQ(testsupport::vbErrorNumberOf([&bag] { bag.ReadColor("Texto", Qt::black); }), 13);
}

}  // namespace
