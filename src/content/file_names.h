#pragma once

#include <string>
#include <string_view>

// The names of files and folders (in a local folder, on an FTP server), and the names the
// tree holds for them. A file name is bytes; a name in the tree is an address segment, as a link to
// the file leaves it once its escapes are decoded (AppendDecodedPath): what the bytes spell as
// UTF-8, except that
// '%', the control characters U+0000-U+001F and U+007F, and every byte that is not part of
// well-formed UTF-8 are written as %XX escapes of their bytes. So every file name has a tree
// name of its own, shown and logged without a raw control character, and the map's address
// of the page is the escape of the file's bytes.
namespace bw {

// Appends the tree name of the file name `bytes` ('/' is kept, so a relative path of
// several names can be given too).
void AppendTreeName(std::string_view bytes, std::u16string& name);

// Appends the file name that the tree name `name` stands for: its UTF-8 with every %XX
// escape turned into its byte (a '%' that begins no escape stays). False when those bytes
// hold a '/' or a NUL, which no file name can; bytes then holds part of the name.
[[nodiscard]] bool AppendFileName(std::u16string_view name, std::string& bytes);

}  // namespace bw
