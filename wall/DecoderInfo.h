#pragma once
// The texts of an IP decoder's own information, as the stream menu shows them.
#include <string>

#include "wallapi/VwRecords.h"

struct DecoderTexts {
    std::string address;  // a.b.c.d
    std::string version;  // major.minor.build
    std::string serial;   // read no further than its field
};
DecoderTexts DecoderInfoTexts(const SmdInfoRecord& info);

// An input of the decoder's board in the camera panel's input list: its index,
// " - camera inactive" when ready without a camera, " - inactive" when not ready.
std::string DecoderInputEntry(unsigned input, bool ready, bool cameraConnected);
