// Fuzzes what the operator types into the IP-camera and advanced panels: the
// number fields, the camera address, and the camera record built from them.
// The input is the panel's texts separated by NUL bytes; its first byte picks
// the manufacturer and the protocol and format entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "panels/AdvancedPanelRules.h"
#include "panels/CameraPanelRules.h"

namespace {

// A field of the record holds a terminator within its bounds.
void CheckTerminated(const char* field, std::size_t size)
{
    if (!std::memchr(field, '\0', size))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::vector<std::string> texts(5);
    std::size_t field = 0;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            field = (field + 1) % texts.size();
            continue;
        }
        texts[field].push_back(static_cast<char>(data[i]));
    }
    const std::vector<CameraManufacturer>& manufacturers = CameraManufacturers();
    CameraPanelValues values;
    values.type = manufacturers[data[0] % manufacturers.size()].type;
    values.address = texts[0];
    values.port = texts[1];
    values.channel = texts[2];
    values.user = texts[3];
    values.password = texts[4];
    values.protocol = static_cast<int>(data[0] >> 5) - 1;
    values.format = static_cast<int>((data[0] >> 3) & 3) - 1;
    CameraRecord record;
    BuildCameraRecord(values, record);
    CheckTerminated(record.rtsp, sizeof record.rtsp);
    CheckTerminated(record.user, sizeof record.user);
    CheckTerminated(record.password, sizeof record.password);
    if (record.port != LeadingNumber(values.port) || record.async != 0)
        std::abort();
    CameraAddressText(record);
    return 0;
}
