#pragma once

#include <functional>
#include <memory>
#include <string>

#include "adapter/cadole.h"
#include "commands/controls.h"
#include "contract/automation.h"
#include "contract/host_error.h"
#include "support/platform.h"

namespace navisaz {

// What every command works with: the surface's controls, the desktop's services, and the table
// of running hosts its adapters connect through.
struct CommandContext {
    SurfaceControls& controls;
    Platform& platform;
    HostLocator& hosts;

    std::unique_ptr<tacad> CreateAdapter() const { return tacad::Create(platform, hosts); }
};

// A step of a command that the host refused: the sentence saying what failed (a text of
// support/shown_texts.h) comes first, the host's own message follows on a line of its own.
class StepFailed : public HostError {
  public:
    StepFailed(const char* whatFailed, const std::exception& hostError)
        : HostError(std::string(whatFailed) + "\n" + hostError.what()) {}
};

// The first entity of a selection. An empty selection fails with the host's own error, after the
// sentence saying what was not picked.
EntityPtr FirstPicked(AcadSelectionSet& set, const char* nonePicked);

// Runs one command; a failure it lets through is shown in the default error display (its
// message in a message box) and the program goes on.
void RunGuarded(Platform& platform, const std::function<void()>& command);

}  // namespace navisaz
