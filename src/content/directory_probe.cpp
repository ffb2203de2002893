#include "content/directory_probe.h"

namespace bw {

bool DirectoryProbe::PageAt(std::u16string_view, std::u16string&) { return false; }

bool DirectoryProbe::Expect(std::u16string_view) { return false; }

}  // namespace bw
