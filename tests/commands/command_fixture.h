#pragma once

// The command surface without its window: a substitute host, the window's controls in memory,
// and a click that runs a button's handler as the window does.

#include "commands/command_context.h"
#include "commands/controls.h"
#include "host_fixture.h"

namespace navisaz::testing {

class CommandFixture : public HostFixture {
  protected:
    void SetUp() override { StartHost(); }
    // Runs a handler as the window's button does: a failure reaches the default error display.
    template <typename Handler>
    void Click(Handler handler) {
        const CommandContext context{controls, platform, hosts};
        RunGuarded(platform, [&] { handler(context); });
    }

    MemoryControls controls;
};

}  // namespace navisaz::testing
