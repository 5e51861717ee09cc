/*
 * Runs SimplifyTypeName over a table of .NET type names and compares each result with the expected
 * text.
 */
#include "platform/net/TypeNames.h"

#include <gtest/gtest.h>

using Platform::Net::SimplifyTypeName;

TEST(NetTypeNames, LibrariesOfGenericArgumentsAreDropped) {
    // Each pair is a name and its expected result. What follows the type inside an argument's
    // brackets goes at every depth, as with the List nested in the Dictionary, while array
    // brackets after the arguments stay. The last two names never close their brackets and must
    // come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Core.DataSaver", "Core.DataSaver"},
        {"System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
         "PublicKeyToken=b77a5c561934e089]]",
         "System.Collections.Generic.List`1[[System.Int32]]"},
        {"System.Collections.Generic.Dictionary`2[[Gameplay.Skins.SkinsManager+SkinType, Assembly-CSharp, "
         "Version=0.0.0.0, Culture=neutral, "
         "PublicKeyToken=null],[System.Collections.Generic.List`1[[System.Int32, "
         "mscorlib, Version=2.0.0.0]], mscorlib, Version=2.0.0.0]]",
         "System.Collections.Generic.Dictionary`2[[Gameplay.Skins.SkinsManager+SkinType],[System.Collections."
         "Generic.List`1[[System.Int32]]]]"},
        {"System.Collections.Generic.KeyValuePair`2[[System.String],[System.Object]][]",
         "System.Collections.Generic.KeyValuePair`2[[System.String],[System.Object]][]"},
        {"Broken`1[[System.Int32", "Broken`1[[System.Int32"},
        {"Odd[[", "Odd[["},
    };
    for (const auto& [name, simple] : cases) {
        EXPECT_EQ(SimplifyTypeName(name), simple);
    }
}
