// libFuzzer target for the MIDI file reader: any bytes must neither crash nor allocate what
// the file claims, and the full parse and the length-only pass must agree.
#include "platform/sequencer/CMidiFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMidiFile file;
    const bool parsed = file.Parse(data, size);
    std::uint64_t lengthUs = 0;
    EMidiError error{};
    const bool measured = CMidiFile::MeasureLength(data, size, lengthUs, error);
    if (parsed != measured) std::abort();
    return 0;
}
