// What a client must know of the program interface's commands beyond their codes, read alike
// by the program and by trovim-ipc: which commands answer "0" only once their work is done
// (one that did not get through has shown why and sends nothing), and which fields of a
// command's text, and which replies, hold a path. Every other field is text in the program's
// code page; a path comes in the code page or, for a letter that lacks, in UTF-8
// (platform/api_paths.h). Some text fields name a file all the same (a symbol's bitmap, looked
// up by name in a folder of the program): like a path, such a name holds no NUL.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace platform {

struct ApiCommandForm {
    int code;
    bool answersWhenDone;
    std::uint32_t pathFields;  // bit n - 1 for field n
    bool pathReply;
    std::uint32_t nameFields = 0;  // text fields that name a file
};

constexpr std::uint32_t ApiFieldBit(int field) { return std::uint32_t{1} << (field - 1); }

// The commands of the copied-data channel that differ from a plain text command, by code.
// The registered messages' clipboard texts hold their paths in the same fields.
inline constexpr ApiCommandForm kApiCommandForms[] = {
    {50, false, 0, true},                                                     // program folder
    {92, false, ApiFieldBit(21) | ApiFieldBit(22) | ApiFieldBit(23), false},  // waypoint's attachments
    {96, false, ApiFieldBit(6), false, ApiFieldBit(7)},                       // map feature's attachment, symbol
    {101, true, ApiFieldBit(1), false},                                       // open map
    {102, true, ApiFieldBit(1), false},                                       // save map
    {110, true, ApiFieldBit(1), false},                                       // load waypoints
    {111, true, 0, false},                                                    // load waypoints named in message1.dat
    {116, true, ApiFieldBit(1), false},                                       // load routes
    {120, true, ApiFieldBit(2), false},                                       // load track
    {121, true, ApiFieldBit(2), false},                                       // save track
    {130, true, ApiFieldBit(2), false},                                       // load point set
    {150, true, 0, false},                                                    // list the maps at a position
    {211, true, 0, false},                                                    // start the moving map on each input
    {212, true, 0, false},
    {213, true, 0, false},
    {502, true, 0, false},                    // end vehicle tracking (the vehicle list written back)
    {503, true, 0, false, ApiFieldBit(3)},    // vehicle report (its list entry and log written), symbol
    {5006, false, 0, false, ApiFieldBit(2)},  // placed symbol's bitmap
    {6007, false, ApiFieldBit(4), true},      // best map in a folder
    {6008, false, 0, true},                   // map folder
};

constexpr const ApiCommandForm* ApiCommandFormOf(int code)
{
    const auto form = std::find_if(std::begin(kApiCommandForms), std::end(kApiCommandForms),
                                   [code](const ApiCommandForm& f) { return f.code == code; });
    return form == std::end(kApiCommandForms) ? nullptr : form;
}

constexpr bool ApiCommandAnswersWhenDone(int code)
{
    const ApiCommandForm* form = ApiCommandFormOf(code);
    return form && form->answersWhenDone;
}

// field counts from 1, as the program's field readers do.
constexpr bool IsApiPathField(int code, int field)
{
    const ApiCommandForm* form = ApiCommandFormOf(code);
    return form && field >= 1 && field <= 32 && (form->pathFields & ApiFieldBit(field)) != 0;
}

// The fields of code's text that name a file, path or text: bit n - 1 for field n.
constexpr std::uint32_t ApiFileNameFields(int code)
{
    const ApiCommandForm* form = ApiCommandFormOf(code);
    return form ? form->pathFields | form->nameFields : 0;
}

constexpr bool IsApiNameField(int code, int field)
{
    const ApiCommandForm* form = ApiCommandFormOf(code);
    return form && field >= 1 && field <= 32 && (form->nameFields & ApiFieldBit(field)) != 0;
}

constexpr bool IsApiPathReply(int code)
{
    const ApiCommandForm* form = ApiCommandFormOf(code);
    return form && form->pathReply;
}

}  // namespace platform
