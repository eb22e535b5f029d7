#pragma once
// The device link: discovery results, one-transfer-at-a-time report transport, the
// keyboard's 22 commands and the listener for unsolicited lighting reports.
#include "device/device_table.h"
#include "device/hid_backend.h"
#include "device/task_runner.h"
#include "ipc/file_lock.h"

#include <QList>
#include <QPointer>
#include <QThread>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class DeviceOwner;

// Why the last transfer failed, for callers that tell the user (r5ctl).
enum class TransferError {
    None,
    NoDevice,   // no keyboard, or its interface could not be opened
    Busy,       // another transfer, of this program or another, held the keyboard until the time-out
    Failed,     // the keyboard refused a report
    NoAnswer,   // no reply, or the data phase did not arrive in time
    WrongReply, // the reply was not this command's answer (another id, short, another command's echo)
};

class Hid_Thread : public QThread {
    Q_OBJECT
public:
    // Without a backend the link uses hidapi.
    explicit Hid_Thread(std::unique_ptr<HidBackend> backend = nullptr, QObject *parent = nullptr);
    ~Hid_Thread() override;

    DeviceOwner *owner = nullptr;

    void setBackend(std::unique_ptr<HidBackend> backend);

    // Discovery.
    void buildDeviceList(const QList<DevInfoEntry> &entries);
    QList<DeviceLink> deviceList() const;
    uint currentDevice() const { return curDevice.load(); }

    // Opens the interface of link `index` afresh; null when absent or the open fails
    // (a failed open empties the link's path until the next discovery).
    HidDevice *openCommandInterface(uint index);
    HidDevice *openEventInterface(uint index);

    // Transport. sendCommand and queryCommand run the transfer on the calling thread; the
    // command slots run it on the link's worker thread.
    bool waitIdle();
    bool sendCommand(int length);
    bool queryCommand(int length);
    bool isIdle() const { return idle.load() != 0; }
    // Waits (without claiming the link) until no transfer is running; false on time-out.
    bool waitUntilIdle(int timeoutMs) const;

    // The 82H read with its outcome: false when the keyboard gave no answer (the values
    // are then left as they were). The slot of the same command has no result.
    bool readKeyboardOption(uchar &byte1, uchar &byte2, uchar &byte3);
    // The A1H read with its outcome: false (profile left as it was) when it failed.
    bool readCurrentProfile(uchar &profileId);
    // The 80H read with its outcome.
    bool readFirmware(ushort &version, uchar &mode_UsUk);
    // The 8CH and 8DH reads (256 bytes) and one 92H plane (128 bytes) with their outcome:
    // what a write's read-back compares with.
    bool readKeyMatrix(uchar *dst256);
    bool readUserPicturePlane(uchar index, uchar plane, uchar *dst128);

    // Holds the keyboard's cross-process lock across several commands, so that another
    // program's transfers cannot come between them (r5ctl: a setting and its read-back);
    // the transfers in between take no lock of their own. False when another program kept
    // it for timeoutMs. releaseKeyboard() ends the hold (also done by the destructor).
    bool holdKeyboard(int timeoutMs);
    void releaseKeyboard();

    // Why the most recent transfer or dropped command failed (None after a success).
    TransferError lastError() const { return lastError_.load(); }
    // As found by the last discovery: 0 when the keyboard's command interface may be
    // opened, else the errno of an open (EACCES: the node is there but this user may not
    // use it); ENODEV when no keyboard was found.
    int commandAccessError() const { return accessError_.load(); }
    // Whether the keyboard of device-table entry `entry` is plugged in right now, without
    // touching the link or its device list (a cheap check after a hot-plug notice): 0 when
    // present and usable, EACCES (or another errno) when present but not to be opened,
    // ENODEV when absent.
    int probePresence(const DevInfoEntry &entry) const;
    // The keyboard is a simulated one (see HidBackend::simulated).
    bool simulatedKeyboard() const { return backend && backend->simulated(); }

    // Event listener. A start returns at once: the new listener first waits (on its own
    // thread) for the one before it to end, which takes up to one event read's time-out,
    // so two never overlap and the caller (the window, at a hot-plug) never waits.
    void startListener(uint did);
    // Waits until every listener has ended.
    void stopListener();
    bool isListening() const { return listening.load() != 0; }
    // True from a start until the listener has ended (asked to, or by itself).
    bool isListenerRunning() const { return listenerRunning.load(); }
    int listenersEnded() const { return endedListeners.load(); }

    // Runs `work` on a thread of the link's own (work may call the command slots there),
    // then `done` on the link's own (the GUI) thread, in the order posted, unless `context`
    // or the link has gone by then. For reads whose outcome nobody needs to wait for, such
    // as the sync after a discovery.
    void runDetached(std::function<void()> work, QObject *context, std::function<void()> done);
    // Waits until every detached work posted so far has finished (tests, tear-down).
    void drainDetached();

    // A read command waits this long for the keyboard's whole answer. The transfer runs
    // on the worker thread, so a keyboard whose control transfers hang cannot hold the
    // caller longer: at the time-out the caller gets the failure result while the stuck
    // transfer ends in the background and then releases the link.
    static constexpr int kQueryTimeoutMs = 1000;
    // How long past the time-out a caller still waits for a transfer that is just ending.
    static constexpr int kQueryGraceMs = 30;
    static constexpr int kEventReadTimeoutMs = 500;
    // The event read takes up to this many bytes, so a longer report shows its length.
    static constexpr int kEventBufferBytes = 65;
    static constexpr int kIdlePollMs = 8;
    static constexpr int kIdleRounds = 255;

    // How the link sleeps between idle polls (tests count the rounds); null restores the
    // real sleep.
    void setIdleSleeper(std::function<void(int ms)> sleeper);

public slots:
    void swichCurDevice(uint did);
    void hid_02H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3);
    void hid_04H_SetButtonSensitivity(uchar sens1);
    void hid_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction, uchar color, uchar bl0,
                            uchar bl1);
    void hid_09H_StopMacroSending();
    void hid_0CH_SetKeyMatrix_1(uchar *src128);
    void hid_0DH_SetKeyMatrix_2(uchar *src128);
    void hid_0FH_SetISPBootLoader();
    void hid_10H_SetMacroKey(uchar macroId, uchar *src128);
    void hid_12H_SetUserPicture(uchar index, uchar colorIndex, uchar *src128);
    void hid_13H_SetRecoveryData();
    void hid_21H_SetCurrentProfile(uchar profileId);
    void hid_30H_SetSevenColor(uchar *src64);
    void hid_80H_GetFWVersion(ushort &version, uchar &mode_UsUk);
    void hid_82H_GetKeyboardoption(uchar &byte1, uchar &byte2, uchar &byte3);
    void hid_84H_GetButtonSensitivity(uchar &sens1);
    bool hid_88H_GetLEDType(uchar &type, uchar &brightness, uchar &speed, uchar &direction, uchar &color,
                            uchar &bl0, uchar &bl1);
    void hid_8CH_GetKeyMatrix_1(uchar *src128);
    void hid_8DH_GetKeyMatrix_2(uchar *src128);
    void hid_90H_GetMacroKey(uchar macroId, uchar *src128);
    void hid_92H_GetUserPicture(uchar index, uchar colorIndex, uchar *src128);
    void hid_A1H_GetCurrentProfile(uchar &profileId);
    bool hid_B0H_GetSevenColor(uchar *src64);

private:
    // Runs the completions of finished detached work (queued from the worker). Invokable,
    // not a slot: the slots are the scene's interface.
    Q_INVOKABLE void runCompletions();

    struct Completion {
        QPointer<QObject> guard;
        std::function<void()> done;
    };
    using Request = std::array<uchar, 9>;
    using Clock = std::chrono::steady_clock;
    struct QueryOutcome; // a read's result, handed from the worker to the caller

    HidDevice *openInterface(uint index, bool event);
    QString linkPath(uint index, bool event) const;
    void clearLinkPath(uint index, bool event, const QString &failedPath);
    int linkReportLength(uint index) const;
    // Opens the command interface and sends the request; *out receives the open handle.
    TransferError sendRequest(uint dev, HidDevice **out);
    // Closes the handle, drops the keyboard's lock and releases idle.
    bool finishTransfer(bool ok, TransferError error = TransferError::None);
    // Takes the keyboard's cross-process lock for the transfer about to run on link dev.
    TransferError lockKeyboard(uint dev, Clock::time_point deadline);
    // The query; copies the reply and the data phase out before the link is released.
    // Every read ends by `deadline`.
    bool query(int length, Clock::time_point deadline, Request *replyOut, uchar *dataOut);
    // Write command: claim, fill, hand the transfer to the sender thread.
    void writeCommand(uchar code, const Request &req, const uchar *data, int length);
    // Read command: claim, fill, query on this thread. Returns false when dropped.
    bool readCommand(const Request &req, const Request &preload, uchar *data, int length, Request *replyOut,
                     bool *ok);
    void listenEvents(uint did, unsigned generation);
    static Request plainRequest(uchar code, uchar p2 = 0, uchar p3 = 0, uchar p4 = 0, uchar p5 = 0);

    std::unique_ptr<HidBackend> backend;
    mutable std::mutex devicesMutex; // guards devices and every path in it
    QList<DeviceLink> devices;
    std::atomic<uint> curDevice{0};
    // Held while a command fills the buffers and for the whole transfer that reads them;
    // uncontended, since idle admits one command at a time.
    std::mutex bufferMutex;
    std::unique_ptr<HidDevice> commandHandle; // owned by whoever holds idle
    ipc::FileLock transferLock;               // held by the transfer under way
    ipc::FileLock heldLock;                   // held by holdKeyboard() for several transfers
    std::atomic<bool> holding{false};
    std::unique_ptr<HidDevice> eventHandle;   // owned by the listener task
    std::atomic<uchar> idle{1};
    std::atomic<TransferError> lastError_{TransferError::None};
    std::atomic<int> accessError_{ENODEV};
    std::atomic<uchar> listening{0};
    // Guards listenerThread and the pairing of listenerGeneration with listenerRunning.
    std::mutex listenerMutex;
    std::atomic<unsigned> listenerGeneration{0}; // the listener that is to run; older ones end
    std::thread listenerThread;                  // the newest; it owns the one before it
    std::atomic<bool> listenerRunning{false};
    std::atomic<int> endedListeners{0};
    std::function<void(int)> idleSleeper; // GUI thread and detached work; set by tests before use
    Request request{};
    Request reply{};
    std::array<uchar, 128> bulk{};
    // Finished detached work waiting for its completion on the GUI thread. Declared before
    // the runners, so it outlives their tasks.
    std::mutex completionsMutex; // guards completions
    std::vector<Completion> completions;
    // Every transfer of the command slots runs here, off the caller's thread, one after
    // another; the listener has a thread of its own for as long as it runs.
    TaskRunner sender;
    // Detached work (it waits for the sender, so it cannot run there). Declared after
    // the sender, so it is gone before the sender stops.
    TaskRunner detached;
};
