// Paths in the program interface's frames, read alike by the program and by trovim-ipc. A
// frame's text is the program's code page; a name with a letter the code page lacks comes in
// UTF-8. Code-page bytes can also parse as UTF-8 ("CAFÉ–1" is C9 96, U+0256, there), so the
// file system settles which name a field means.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// The path a frame's field names, of its readings (PathReadings) taken in this order:
//  1. the one that names something on the disk - a file to read is found by any of them; where
//     more than one does, the code page's (as in 3.);
//  2. the only one whose folder is there - where a file is to be written;
//  3. where the folders of more than one are there, the code page: the frame's text as the
//     clients of the interface write it, so a code-page name keeps its letters (a name with
//     letters the code page lacks is then told apart only by its folder or its file);
//  4. where no folder is there, the first, as the file readers take the text.
std::string PathFromFrameText(const std::string& text);

// A path as a frame's field holds it: the code page where the program reads that back as the
// path, else UTF-8, else the path's own bytes (PathToFieldText). Where the program reads no
// form back as the path (a new file whose name holds a letter the code page lacks, in a folder
// that does not tell the readings apart), the result reads as another path: the caller
// checks with PathFromFrameText.
std::string PathToFrameText(const std::string& path);

// Why a field of a text cannot go in a frame: it holds letter, which the code page lacks (a
// text field, or a path field whose name no form carries), or, as a path field, every form
// of it would be read as readAs, another name on the disk.
struct ApiFieldRefusal {
    int field = 0;  // counting from 1
    std::string letter;
    std::string readAs;
};

// A command's text as a frame carries it, from the letters (UTF-8) of its TAB-separated
// fields: a text field in the code page; a path field (isPath, counting from 1) in the form
// that PathFromFrameText reads back as the same name. The refusal of the first field that no
// form carries, out then unset. A path field holding a NUL throws PathHoldsNul.
// Throws PathHoldsNul for the first field of code's text that names a file
// (ApiFileNameFields) and holds a NUL: the system would take only the part before it. A
// command checks its text so before it changes anything.
void RefuseNulInFileNames(int code, const std::string& text);

std::optional<ApiFieldRefusal> ApiTextFromLetters(const std::string& letters, const std::function<bool(int field)>& isPath,
                                                  std::string& out);

}  // namespace platform
