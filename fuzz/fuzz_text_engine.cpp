// The glyph encoders and decoders and the number speller on any text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/codepage.h"
#include "engine/ipt_decoder.h"
#include "engine/ipt_encoder.h"
#include "engine/naskh_decoder.h"
#include "engine/naskh_encoder.h"
#include "engine/number_words.h"
#include "engine/shiraz2_decoder.h"
#include "engine/typed_text.h"

using namespace navisaz;

// Every converter gets the same input, as narrow bytes or widened once through Windows-1256, and
// each result is dropped: the harness runs only to reach the code.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string wide = WidenBytes(CodePage::Windows1256, bytes);
    WindowsToNaskh(bytes);
    WindowsToIpt(bytes);
    NaskhToWindows(wide);
    Shiraz2ToWindows(wide);
    IptToWindows(wide);
    DecodePercentCodes(wide);
    TypedTextToWindows(wide);
    // Only inputs of at least eight bytes reach the number speller, which takes those bytes as an
    // int64; memcpy reads them whatever the alignment of data, and a five-byte input skips this
    // step.
    if (size >= sizeof(std::int64_t)) {
        std::int64_t number = 0;
        std::memcpy(&number, data, sizeof number);
        NumberToWords(number);
    }
    return 0;
}
