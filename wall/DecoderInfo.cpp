/*
 * Turns a decoder's info record into display strings: the address as four dotted numbers, the
 * version as major.minor.build, and the serial read from its fixed-size field.
 */
#include "DecoderInfo.h"

#include "wallapi/FixedText.h"

DecoderTexts DecoderInfoTexts(const SmdInfoRecord& info)
{
    DecoderTexts texts;
    texts.address = std::to_string(info.ip[0]) + "." + std::to_string(info.ip[1]) + "." + std::to_string(info.ip[2]) +
                    "." + std::to_string(info.ip[3]);
    texts.version = std::to_string(info.versionMajor) + "." + std::to_string(info.versionMinor) + "." +
                    std::to_string(info.versionBuild);
    texts.serial = FixedFieldText(info.serial, sizeof info.serial);
    return texts;
}

// "Not ready" takes precedence over the camera state: (3, true, false) gives "3 - camera
// inactive", and (3, false, anything) gives "3 - inactive".
std::string DecoderInputEntry(unsigned input, bool ready, bool cameraConnected)
{
    std::string entry = std::to_string(input);
    if (!ready)
        entry += " - inactive";
    else if (!cameraConnected)
        entry += " - camera inactive";
    return entry;
}
