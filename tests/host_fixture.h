#pragma once

// A substitute host registered in a private table of running hosts, with a scripted user and a
// recording platform: what the adapter tests stand on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adapter/cadole.h"
#include "contract/running_hosts.h"
#include "remote/loopback.h"
#include "sim/sim_application.h"
#include "support/recording_platform.h"

#ifdef _WIN32
#include "com/com_server.h"
#endif

namespace navisaz::testing {

// How the adapter reaches the host: directly, or through the client objects and the serving
// side of a process boundary (in one process, as the loopback joins them; on Windows also over
// COM to a server in another apartment).
enum class HostBackend { InProcess, Loopback, Com };

inline std::vector<HostBackend> AllHostBackends() {
#ifdef _WIN32
    return {HostBackend::InProcess, HostBackend::Loopback, HostBackend::Com};
#else
    return {HostBackend::InProcess, HostBackend::Loopback};
#endif
}

inline std::string HostBackendName(const ::testing::TestParamInfo<HostBackend>& info) {
    constexpr const char* Names[] = {"InProcess", "Loopback", "Com"};
    return Names[static_cast<int>(info.param)];
}

// The locator of a backend over the table of running hosts.
inline std::unique_ptr<HostLocator> BackendLocator(HostBackend backend, HostLocator& hosts) {
#ifdef _WIN32
    if (backend == HostBackend::Com)
        return com::MakeApartmentLocator(hosts);
#endif
    (void)backend;
    return std::make_unique<remote::LoopbackLocator>(hosts, std::make_shared<remote::Dispatcher>());
}

// The host, its table and the platform, usable alone (a table of cases makes one per case).
struct HostWorld {
    void StartHost(const std::u16string& progId = u"Autocad.Application.24") {
        host = std::make_shared<sim::SimApplication>(user);
        host->windowHandle = 4242;
        hosts.Register(progId, host);
    }
    sim::Drawing& drawing() { return *host->ActiveDrawing(); }

    // The locator the adapter uses: the table itself, or the backend's over it.
    HostLocator& locator() {
        if (backend == HostBackend::InProcess)
            return hosts;
        if (!backendLocator)
            backendLocator = BackendLocator(backend, hosts);
        return *backendLocator;
    }

    std::unique_ptr<tacad> Connected() {
        std::unique_ptr<tacad> adapter = tacad::Create(platform, locator());
        EXPECT_TRUE(adapter->Connected);
        return adapter;
    }

    sim::EntityRef AddEntity(sim::EntityKind kind, std::vector<Point3> points = {{0, 0, 0}}) {
        sim::EntityRef e = drawing().AddEntity(drawing().modelSpace, kind);
        e->points = std::move(points);
        if (kind == sim::EntityKind::Text || kind == sim::EntityKind::MText) {
            e->text = u"text";
            e->insertion = e->points[0];
        }
        return e;
    }

    RunningHosts hosts;
    RecordingPlatform platform;
    std::shared_ptr<sim::ScriptedOperator> user = std::make_shared<sim::ScriptedOperator>();
    std::shared_ptr<sim::SimApplication> host;
    HostBackend backend = HostBackend::InProcess;
    std::unique_ptr<HostLocator> backendLocator;
};

class HostFixture : public ::testing::Test, public HostWorld {};

// The adapter's cases, run once for each backend.
class AdapterFixture : public ::testing::TestWithParam<HostBackend>, public HostWorld {
  protected:
    AdapterFixture() { backend = GetParam(); }
};

}  // namespace navisaz::testing
