// Any text typed at the host's command line; every question the host asks is answered with Esc.
#include <cstddef>
#include <cstdint>
#include <string>

#include "contract/host_error.h"
#include "engine/codepage.h"
#include "sim/sim_application.h"

using namespace navisaz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto host = std::make_shared<sim::SimApplication>();
    const std::u16string typed =
        WidenBytes(CodePage::Windows1256, std::string(reinterpret_cast<const char*>(data), size));
    try {
        host->ActiveDocument()->SendCommand(typed);
        for (int i = 0; i < 10 && host->Busy(); ++i)
            host->RunPendingCommand();
    } catch (const HostError&) {
    }
    return 0;
}
