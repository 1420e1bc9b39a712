#include "controls/PropertyBag.h"
#include "platform/runtime/ErrorState.h"

#include <gtest/gtest.h>

namespace {

TEST(PropertyBag, ValuesEqualToTheirDefaultAreNotStored) {
    controls::PropertyBag bag;
    bag.WriteProperty("Tipo", 0, 0);
    bag.WriteProperty("Caption", "Cliente", "InputBox");
    bag.WriteProperty("ViewText", false, true);
    EXPECT_EQ(bag.names(), QStringList({"Caption", "ViewText"}));
    EXPECT_EQ(bag.ReadInt("Tipo", 4), 4);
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

}  // namespace
