#pragma once
// A view on a simulated keyboard in a throw-away installation, as the view tests make it
// for each test; optionally with one command of the keyboard gone wrong.
#include "device/device_table.h"
#include "device/hid_thread.h"
#include "faulty_command_backend.h"
#include "sim/sim_backend.h"
#include "sim/sim_keyboard.h"
#include "store/paths.h"
#include "view/myqquickview.h"
#include "view_test_support.h"

#include <memory>
#include <optional>

class SimViewFixture {
protected:
    struct Fault {
        FaultyCommandBackend::Fault kind;
        uint8_t code;
    };

    std::unique_ptr<Installation> inst;
    std::shared_ptr<SimKeyboard> kb;
    std::unique_ptr<Hid_Thread> hid;
    std::unique_ptr<myQQuickView> view;

    void makeView(int maxProfile = 3, int layout = 0, std::optional<Fault> fault = std::nullopt)
    {
        releaseView();
        inst = std::make_unique<Installation>(maxProfile, layout);
        kb = std::make_shared<SimKeyboard>();
        std::unique_ptr<HidBackend> backend = std::make_unique<SimHidBackend>(kb);
        if (fault)
            backend = std::make_unique<FaultyCommandBackend>(std::move(backend), fault->kind, fault->code);
        hid = std::make_unique<Hid_Thread>(std::move(backend));
        hid->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
        view = std::make_unique<myQQuickView>();
        view->hidLink = hid.get();
    }
    // The view before its link, the installation last: it gives the working directory back
    // before the next one takes it.
    void releaseView()
    {
        view.reset();
        hid.reset();
        inst.reset();
    }
};
