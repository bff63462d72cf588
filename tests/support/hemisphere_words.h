// Made-up languages that write the four hemispheres as whole words and leave every other
// text in English: the words alone, for tests that install them as the language in force
// (hemisphere_words_language.h) or give them to the texts hook of the engine.
#pragma once

namespace testsupport {

struct HemisphereWords {
    const char *north, *south, *east, *west;
};

// First letters that meet the fixed letters of other hemispheres, as real languages do:
// North "Sever", whose "S" is the fixed South.
inline constexpr HemisphereWords CollidingLetters{"Sever", "Jug", "Vzhod", "Zahod"};
// Both hemispheres of each axis begin with one letter, as where North and South are
// "pln."/"pld.": North "Sever" and South "Sud" share the fixed South's "S", East "Ost" and
// West "Ouest" share "O".
inline constexpr HemisphereWords SharedLetters{"Sever", "Sud", "Ost", "Ouest"};
// A longitude's letters are the fixed letters of a latitude: East begins with South's "S",
// West with North's "N", while North and South are the fixed letters themselves.
inline constexpr HemisphereWords EastWithSouthsLetter{"N", "S", "Sunrise", "Nightfall"};
// Welsh: North "G" and South "D" beside East "D" and West "G", each axis's letters those of
// the other's hemispheres.
inline constexpr HemisphereWords WelshLetters{"Gogledd", "De", "Dwyrain", "Gorllewin"};

// Every language above, by name, for tests that go through them all.
struct NamedHemisphereWords {
    const char* name;
    HemisphereWords words;
};
inline constexpr NamedHemisphereWords AllHemisphereWords[] = {{"CollidingLetters", CollidingLetters},
                                                              {"SharedLetters", SharedLetters},
                                                              {"EastWithSouthsLetter", EastWithSouthsLetter},
                                                              {"WelshLetters", WelshLetters}};

}  // namespace testsupport
