// The message a second start hands to the running reader: any bytes give either nothing or a full
// path whose name is exactly the bytes sent, and the two cases are told apart by the rule alone.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/system/InstanceChannel.h"
#include "platform/system/NativePath.h"

using namespace quillo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    const std::optional<std::u16string> path = platform::ParseHandedPath(message);
    const bool sound = !message.empty() && message.size() <= platform::kMaxHandedPathBytes && message.front() == '/' &&
                       message.find('\0') == std::string_view::npos;
    fuzz::Check(path.has_value() == sound, "a message taken or dropped against the rule");
    if (!path) return 0;
    fuzz::Check(!path->empty() && path->front() == u'/', "a handed path that is not a full path");
    fuzz::Check(platform::ToNativePath(*path) == message, "a handed path that names other bytes than were sent");
    return 0;
}
