#include "content/directory_probe.h"

namespace bw {

bool DirectoryProbe::Expect(std::u16string_view) { return false; }

}  // namespace bw
