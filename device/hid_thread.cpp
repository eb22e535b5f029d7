#include "device/hid_thread.h"

#include "device/device_owner.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QPointer>
#include <QVariantList>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <vector>

namespace {

constexpr uchar kMagic1 = 0x55;
constexpr uchar kMagic2 = 0xAA;

void debugWriteFailed(uchar code)
{
    qDebug().noquote() << QStringLiteral("cmd Failed ") + QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

void debugReadFailed()
{
    qDebug().noquote() << QStringLiteral("cmd Failed");
}

} // namespace

// What a read hands back from the worker thread. Shared, because a caller that gave up
// waiting leaves it to the transfer still under way.
struct Hid_Thread::QueryOutcome {
    std::mutex m;
    std::condition_variable cv;
    bool finished = false;
    bool ok = false;
    Request reply{};
    std::array<uchar, 128> data{};
};

Hid_Thread::Hid_Thread(std::unique_ptr<HidBackend> backend_, QObject *parent)
    : QThread(parent), backend(backend_ ? std::move(backend_) : makeHidapiBackend())
{
}

Hid_Thread::~Hid_Thread()
{
    stopListener();
    detached.drain();
    sender.drain();
    releaseKeyboard();
}

void Hid_Thread::setBackend(std::unique_ptr<HidBackend> newBackend)
{
    stopListener();
    detached.drain();
    sender.drain();
    std::lock_guard<std::mutex> lock(devicesMutex);
    backend = newBackend ? std::move(newBackend) : makeHidapiBackend();
    devices.clear();
}

// ---------------------------------------------------------------- discovery

void Hid_Thread::buildDeviceList(const QList<DevInfoEntry> &entries)
{
    QList<DeviceLink> list;
    for (int n = 0; n < entries.size(); ++n) {
        const DevInfoEntry &e = entries.at(n);
        list.append(DeviceLink{n, e.productName, QString(), QString(), static_cast<int>(e.reportLength)});
        if (n != 0)
            continue; // only the first entry is looked for
        QString command, event;
        for (const HidDeviceInfo &d : backend->enumerate(e.vid, e.pid)) {
            const QString path = QString::fromLocal8Bit(d.path.c_str());
            if (d.usagePage == e.usagePage && d.usage == e.usage)
                command = path;
            if (d.usagePage == e.usagePage2 && d.usage == e.usage2)
                event = path;
            // Later matches win, so of two keyboards the last one enumerated is used.
            if (!command.isEmpty() && !event.isEmpty()) {
                list[0].index = 0;
                list[0].commandPath = command;
                list[0].eventPath = event;
                list[0].reportLength = static_cast<int>(e.reportLength);
            }
        }
    }
    // Told now, while the path is known: a failed open empties it.
    const int access = list.isEmpty() || list.at(0).commandPath.isEmpty()
        ? ENODEV
        : backend->probeAccess(list.at(0).commandPath.toLocal8Bit().toStdString());
    std::lock_guard<std::mutex> lock(devicesMutex);
    devices = list;
    accessError_.store(access);
}

int Hid_Thread::probePresence(const DevInfoEntry &e) const
{
    std::string command;
    bool event = false;
    for (const HidDeviceInfo &d : backend->enumerate(e.vid, e.pid)) {
        if (d.usagePage == e.usagePage && d.usage == e.usage)
            command = d.path;
        if (d.usagePage == e.usagePage2 && d.usage == e.usage2)
            event = true;
    }
    if (command.empty() || !event)
        return ENODEV;
    return backend->probeAccess(command);
}

QList<DeviceLink> Hid_Thread::deviceList() const
{
    std::lock_guard<std::mutex> lock(devicesMutex);
    // A copy with an array of its own: a shared one would let a later in-place edit of
    // the list (decided on a relaxed reference count) touch memory a reader still reads.
    return QList<DeviceLink>(devices.cbegin(), devices.cend());
}

QString Hid_Thread::linkPath(uint index, bool event) const
{
    std::lock_guard<std::mutex> lock(devicesMutex);
    if (index >= static_cast<uint>(devices.size()))
        return {};
    const DeviceLink &link = devices.at(static_cast<int>(index));
    return event ? link.eventPath : link.commandPath;
}

void Hid_Thread::clearLinkPath(uint index, bool event, const QString &failedPath)
{
    std::lock_guard<std::mutex> lock(devicesMutex);
    if (index >= static_cast<uint>(devices.size()))
        return;
    QString &path = event ? devices[static_cast<int>(index)].eventPath : devices[static_cast<int>(index)].commandPath;
    // A newer discovery may have put another path here meanwhile; keep that one.
    if (path == failedPath)
        path.clear();
}

HidDevice *Hid_Thread::openInterface(uint index, bool event)
{
    std::unique_ptr<HidDevice> &handle = event ? eventHandle : commandHandle;
    const QString path = linkPath(index, event);
    if (path.isEmpty())
        return nullptr;
    handle.reset();
    handle = backend->openPath(path.toLocal8Bit().toStdString());
    if (!handle) {
        clearLinkPath(index, event, path);
        return nullptr;
    }
    handle->setNonblocking(0);
    return handle.get();
}

HidDevice *Hid_Thread::openCommandInterface(uint index)
{
    return openInterface(index, false);
}

HidDevice *Hid_Thread::openEventInterface(uint index)
{
    return openInterface(index, true);
}

void Hid_Thread::swichCurDevice(uint did)
{
    curDevice.store(did);
    startListener(did);
}

// ---------------------------------------------------------------- transport

void Hid_Thread::setIdleSleeper(std::function<void(int)> sleeper)
{
    idleSleeper = std::move(sleeper);
}

bool Hid_Thread::waitIdle()
{
    // No event loop runs in here: the window calls the commands from the link's own
    // threads (runDetached), so nothing it shows waits for this.
    for (int round = 0; round < kIdleRounds; ++round) {
        uchar expected = 1;
        if (idle.compare_exchange_strong(expected, 0))
            return true;
        if (idleSleeper)
            idleSleeper(kIdlePollMs);
        else
            QThread::msleep(kIdlePollMs);
    }
    return false;
}

void Hid_Thread::runDetached(std::function<void()> work, QObject *context, std::function<void()> done)
{
    QPointer<QObject> guard(context);
    detached.post([this, work = std::move(work), guard, done = std::move(done)] {
        work();
        // The completion goes through a queue of our own, under a standard mutex, so
        // thread checkers see the hand-off; the posted call carries nothing of ours.
        bool first = false;
        {
            std::lock_guard<std::mutex> lock(completionsMutex);
            first = completions.empty();
            completions.push_back(Completion{guard, done});
        }
        if (first)
            QMetaObject::invokeMethod(this, "runCompletions", Qt::QueuedConnection);
    });
}

void Hid_Thread::runCompletions()
{
    std::vector<Completion> batch;
    {
        std::lock_guard<std::mutex> lock(completionsMutex);
        batch.swap(completions);
    }
    // The guards are read here, on the thread where the contexts would be deleted.
    for (const Completion &c : batch)
        if (c.guard && c.done)
            c.done();
}

void Hid_Thread::drainDetached()
{
    detached.drain();
}

bool Hid_Thread::waitUntilIdle(int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    while (!idle.load()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(1);
    }
    return true;
}

bool Hid_Thread::finishTransfer(bool ok, TransferError error)
{
    commandHandle.reset();
    transferLock.release();
    lastError_.store(ok ? TransferError::None : error);
    idle.store(1);
    return ok;
}

bool Hid_Thread::holdKeyboard(int timeoutMs)
{
    releaseKeyboard();
    // Every transfer queued before the hold ends first: they take their own lock.
    waitUntilIdle(kQueryTimeoutMs + kQueryGraceMs);
    const QString path = linkPath(curDevice.load(), false);
    if (path.isEmpty())
        return true; // nothing to hold; the commands fail on their own
    const std::string file = backend->lockFile(path.toLocal8Bit().toStdString());
    if (file.empty())
        return true;
    const auto result = heldLock.acquireFor(file, std::chrono::milliseconds(timeoutMs));
    if (result == ipc::FileLock::Result::Busy) {
        lastError_.store(TransferError::Busy);
        return false;
    }
    holding.store(result == ipc::FileLock::Result::Held);
    return true;
}

void Hid_Thread::releaseKeyboard()
{
    if (!holding.exchange(false))
        return;
    // Not while a transfer of the hold still runs: it counts on the lock.
    waitUntilIdle(kQueryTimeoutMs + kQueryGraceMs);
    heldLock.release();
}

TransferError Hid_Thread::lockKeyboard(uint dev, Clock::time_point deadline)
{
    const QString path = linkPath(dev, false);
    if (path.isEmpty())
        return TransferError::NoDevice;
    if (holding.load())
        return TransferError::None; // the hold of holdKeyboard() covers this transfer
    const std::string file = backend->lockFile(path.toLocal8Bit().toStdString());
    if (file.empty())
        return TransferError::None;
    switch (transferLock.acquire(file, deadline)) {
    case ipc::FileLock::Result::Held:
        return TransferError::None;
    case ipc::FileLock::Result::Busy:
        return TransferError::Busy;
    case ipc::FileLock::Result::NoFile:
        break;
    }
    // The node went away (or cannot be opened): the transfer's own open says which.
    return TransferError::None;
}

int Hid_Thread::linkReportLength(uint index) const
{
    std::lock_guard<std::mutex> lock(devicesMutex);
    if (index >= static_cast<uint>(devices.size()))
        return 0;
    return devices.at(static_cast<int>(index)).reportLength;
}

TransferError Hid_Thread::sendRequest(uint dev, HidDevice **out)
{
    // The first open only tells whether the keyboard is there; every step of a transfer
    // then works on a handle of its own.
    if (!openCommandInterface(dev))
        return TransferError::NoDevice;
    HidDevice *h = openCommandInterface(dev);
    if (!h)
        return TransferError::NoDevice;
    if (h->sendFeatureReport(request.data(), request.size()) < 0)
        return TransferError::Failed;
    *out = h;
    return TransferError::None;
}

bool Hid_Thread::sendCommand(int length)
{
    std::lock_guard<std::mutex> buffers(bufferMutex);
    const uint dev = curDevice.load();
    // The whole transfer, request and data phase, under the keyboard's lock: another
    // program's request in between would cut the data phase in two.
    const TransferError locked = lockKeyboard(dev, Clock::now() + std::chrono::milliseconds(kQueryTimeoutMs));
    if (locked != TransferError::None)
        return finishTransfer(false, locked);
    HidDevice *h = nullptr;
    const TransferError sent = sendRequest(dev, &h);
    if (sent != TransferError::None)
        return finishTransfer(false, sent);
    if (length <= 0)
        return finishTransfer(true);

    const int reportLength = linkReportLength(dev);
    length = std::min<int>(length, static_cast<int>(bulk.size()));
    if (reportLength <= 0)
        return finishTransfer(false, TransferError::NoDevice);
    std::vector<uchar> buffer(static_cast<size_t>(reportLength) + 1, 0);
    for (int done = 0; done < length;) {
        const int chunk = std::min(reportLength, length - done);
        std::fill(buffer.begin(), buffer.end(), 0);
        std::memcpy(buffer.data() + 1, bulk.data() + done, static_cast<size_t>(chunk));
        h = openCommandInterface(dev);
        if (!h)
            return finishTransfer(false, TransferError::NoDevice);
        if (h->write(buffer.data(), buffer.size()) < 0)
            return finishTransfer(false, TransferError::Failed);
        QThread::msleep(kIdlePollMs);
        done += chunk;
    }
    return finishTransfer(true);
}

bool Hid_Thread::queryCommand(int length)
{
    return query(length, Clock::now() + std::chrono::milliseconds(kQueryTimeoutMs), nullptr, nullptr);
}

bool Hid_Thread::query(int length, Clock::time_point deadline, Request *replyOut, uchar *dataOut)
{
    std::lock_guard<std::mutex> buffers(bufferMutex);
    // The caller's copies are taken before the link is released, so no later command
    // can overwrite the buffers first.
    auto finish = [&](bool ok, TransferError error = TransferError::None) {
        if (replyOut)
            *replyOut = reply;
        if (dataOut && length > 0)
            std::memcpy(dataOut, bulk.data(), static_cast<size_t>(std::min<int>(length, bulk.size())));
        return finishTransfer(ok, error);
    };
    const uint dev = curDevice.load();
    const TransferError locked = lockKeyboard(dev, deadline);
    if (locked != TransferError::None)
        return finish(false, locked);
    HidDevice *h = nullptr;
    const TransferError sent = sendRequest(dev, &h);
    if (sent != TransferError::None)
        return finish(false, sent);
    h = openCommandInterface(dev);
    if (!h)
        return finish(false, TransferError::NoDevice);
    const Request preload = reply;
    reply[0] = 0x00;
    // A reply shorter than the report, under another report id, or echoing another
    // command is not this command's answer: decoding it would hand the caller another
    // request's values (the keyboard answers whichever request came last).
    const int got = h->getFeatureReport(reply.data(), reply.size());
    if (got < 0)
        return finish(false, TransferError::Failed);
    if (got < static_cast<int>(reply.size()) || reply[0] != 0x00 || reply[1] != request[1]) {
        reply = preload;
        return finish(false, TransferError::WrongReply);
    }
    if (length <= 0)
        return finish(true);

    const int reportLength = linkReportLength(dev);
    const int total = std::min<int>(length, static_cast<int>(bulk.size()));
    if (reportLength <= 0)
        return finish(false, TransferError::NoDevice);
    std::vector<uchar> buffer(static_cast<size_t>(reportLength) + 1, 0);
    for (int got = 0; got < total;) {
        const int chunk = std::min(reportLength, total - got);
        std::fill(buffer.begin(), buffer.end(), 0);
        h = openCommandInterface(dev);
        if (!h)
            return finish(false, TransferError::NoDevice);
        // A keyboard that never answers must not hang the caller: no report by the
        // deadline fails the query like a read error.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || h->readTimeout(buffer.data(), buffer.size(), static_cast<int>(left)) <= 0)
            return finish(false, TransferError::NoAnswer);
        std::memcpy(bulk.data() + got, buffer.data(), static_cast<size_t>(chunk));
        got += chunk;
    }
    return finish(true);
}

// ---------------------------------------------------------------- commands

Hid_Thread::Request Hid_Thread::plainRequest(uchar code, uchar p2, uchar p3, uchar p4, uchar p5)
{
    return Request{0x00, code, p2, p3, p4, p5, kMagic1, kMagic2, 0x00};
}

void Hid_Thread::writeCommand(uchar code, const Request &req, const uchar *data, int length)
{
    if (!waitIdle()) {
        lastError_.store(TransferError::Busy);
        debugWriteFailed(code);
        if (owner)
            owner->deviceWriteDone(code, false);
        return;
    }
    {
        std::lock_guard<std::mutex> buffers(bufferMutex);
        request = req;
        if (length > 0) {
            if (data)
                std::memcpy(bulk.data(), data, static_cast<size_t>(length));
            else
                std::fill(bulk.begin(), bulk.begin() + length, 0);
        }
    }
    sender.post([this, length, code] {
        const bool ok = sendCommand(length);
        if (owner)
            owner->deviceWriteDone(code, ok);
    });
}

bool Hid_Thread::readCommand(const Request &req, const Request &preload, uchar *data, int length, Request *replyOut,
                             bool *ok)
{
    if (!waitIdle()) {
        lastError_.store(TransferError::Busy);
        debugReadFailed();
        return false;
    }
    {
        std::lock_guard<std::mutex> buffers(bufferMutex);
        request = req;
        reply = preload;
        if (length > 0) {
            if (data)
                std::memcpy(bulk.data(), data, static_cast<size_t>(length));
            else
                std::fill(bulk.begin(), bulk.begin() + length, 0);
        }
    }
    // The transfer runs on the worker thread; this thread waits for it at most until the
    // time-out. Its results land in a shared outcome, never in the caller's buffers, which
    // are gone once a caller has stopped waiting.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kQueryTimeoutMs);
    auto outcome = std::make_shared<QueryOutcome>();
    sender.post([this, outcome, length, deadline] {
        Request answer{};
        std::array<uchar, 128> received{};
        const bool result = query(length, deadline, &answer, received.data());
        std::lock_guard<std::mutex> lock(outcome->m);
        outcome->ok = result;
        outcome->reply = answer;
        outcome->data = received;
        outcome->finished = true;
        outcome->cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(outcome->m);
    if (!outcome->cv.wait_until(lock, deadline + std::chrono::milliseconds(kQueryGraceMs),
                                [&] { return outcome->finished; })) {
        // Still stuck in a control transfer: the caller gets the failure result (the
        // pre-loaded reply, its own buffer) and the link stays claimed until it ends.
        debugReadFailed();
        lastError_.store(TransferError::NoAnswer);
        if (replyOut)
            *replyOut = preload;
        *ok = false;
        return true;
    }
    if (replyOut)
        *replyOut = outcome->reply;
    if (data && length > 0)
        std::memcpy(data, outcome->data.data(), static_cast<size_t>(std::min<int>(length, 128)));
    *ok = outcome->ok;
    return true;
}

void Hid_Thread::hid_02H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3)
{
    writeCommand(0x02, plainRequest(0x02, byte1, byte2, byte3), nullptr, 0);
}

void Hid_Thread::hid_04H_SetButtonSensitivity(uchar sens1)
{
    writeCommand(0x04, plainRequest(0x04, sens1), nullptr, 0);
}

void Hid_Thread::hid_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction, uchar color,
                                    uchar bl0, uchar bl1)
{
    // Seven parameters fill the report: no 55 AA marker here.
    writeCommand(0x08, Request{0x00, 0x08, type, brightness, speed, direction, color, bl0, bl1}, nullptr, 0);
}

void Hid_Thread::hid_09H_StopMacroSending()
{
    writeCommand(0x09, plainRequest(0x09, 0xAA, 0xCC, 0xEE), nullptr, 0);
}

void Hid_Thread::hid_0CH_SetKeyMatrix_1(uchar *src128)
{
    writeCommand(0x0C, plainRequest(0x0C), src128, 128);
}

void Hid_Thread::hid_0DH_SetKeyMatrix_2(uchar *src128)
{
    writeCommand(0x0D, plainRequest(0x0D), src128, 128);
}

void Hid_Thread::hid_0FH_SetISPBootLoader()
{
    writeCommand(0x0F, Request{0x00, 0x0F, 0xAA, 0x55, 0xCC, 0x33, 0xBB, 0x99, 0xEE}, nullptr, 0);
}

void Hid_Thread::hid_10H_SetMacroKey(uchar macroId, uchar *src128)
{
    writeCommand(0x10, plainRequest(0x10, 0x00, macroId), src128, 128);
}

void Hid_Thread::hid_12H_SetUserPicture(uchar index, uchar colorIndex, uchar *src128)
{
    writeCommand(0x12, plainRequest(0x12, 0x00, index, colorIndex), src128, 128);
}

void Hid_Thread::hid_13H_SetRecoveryData()
{
    writeCommand(0x13, plainRequest(0x13, 0xFF, 0x1F), nullptr, 0);
}

void Hid_Thread::hid_21H_SetCurrentProfile(uchar profileId)
{
    writeCommand(0x21, plainRequest(0x21, profileId), nullptr, 0);
}

void Hid_Thread::hid_30H_SetSevenColor(uchar *src64)
{
    writeCommand(0x30, plainRequest(0x30), src64, 64);
}

void Hid_Thread::hid_80H_GetFWVersion(ushort &version, uchar &mode_UsUk)
{
    readFirmware(version, mode_UsUk);
}

bool Hid_Thread::readFirmware(ushort &version, uchar &mode_UsUk)
{
    const Request req = plainRequest(0x80);
    Request answer{};
    bool ok = false;
    if (!readCommand(req, req, nullptr, 0, &answer, &ok) || !ok)
        return false;
    version = static_cast<ushort>(answer[2] * 256 + answer[3]);
    mode_UsUk = static_cast<uchar>((answer[4] >> 1) & 3);
    return true;
}

void Hid_Thread::hid_82H_GetKeyboardoption(uchar &byte1, uchar &byte2, uchar &byte3)
{
    readKeyboardOption(byte1, byte2, byte3);
}

bool Hid_Thread::readKeyboardOption(uchar &byte1, uchar &byte2, uchar &byte3)
{
    const Request req = plainRequest(0x82);
    Request preload = req;
    preload[2] = byte1;
    preload[3] = byte2;
    preload[4] = byte3;
    Request answer{};
    bool ok = false;
    if (!readCommand(req, preload, nullptr, 0, &answer, &ok) || !ok)
        return false; // a failed query leaves the values as they were
    byte1 = answer[2];
    byte2 = answer[3];
    byte3 = answer[4];
    return true;
}

void Hid_Thread::hid_84H_GetButtonSensitivity(uchar &sens1)
{
    const Request req = plainRequest(0x84);
    Request preload = req;
    preload[2] = sens1;
    Request answer{};
    bool ok = false;
    if (!readCommand(req, preload, nullptr, 0, &answer, &ok) || !ok)
        return;
    sens1 = answer[2];
}

bool Hid_Thread::hid_88H_GetLEDType(uchar &type, uchar &brightness, uchar &speed, uchar &direction, uchar &color,
                                    uchar &bl0, uchar &bl1)
{
    const Request req = plainRequest(0x88);
    const Request preload{0x00, 0x88, type, brightness, speed, direction, color, bl0, bl1};
    Request answer{};
    bool ok = false;
    if (!readCommand(req, preload, nullptr, 0, &answer, &ok))
        return false;
    if (!ok)
        return false;
    type = answer[2];
    brightness = answer[3];
    speed = answer[4];
    direction = answer[5];
    color = answer[6];
    bl0 = answer[7];
    bl1 = answer[8];
    return true;
}

void Hid_Thread::hid_8CH_GetKeyMatrix_1(uchar *src128)
{
    const Request req = plainRequest(0x8C);
    bool ok = false;
    readCommand(req, req, src128, 128, nullptr, &ok);
}

void Hid_Thread::hid_8DH_GetKeyMatrix_2(uchar *src128)
{
    const Request req = plainRequest(0x8D);
    bool ok = false;
    readCommand(req, req, src128, 128, nullptr, &ok);
}

bool Hid_Thread::readKeyMatrix(uchar *dst256)
{
    bool first = false, second = false;
    const Request one = plainRequest(0x8C);
    if (!readCommand(one, one, dst256, 128, nullptr, &first) || !first)
        return false;
    const Request two = plainRequest(0x8D);
    return readCommand(two, two, dst256 + 128, 128, nullptr, &second) && second;
}

bool Hid_Thread::readUserPicturePlane(uchar index, uchar plane, uchar *dst128)
{
    const Request req = plainRequest(0x92, 0x00, index, plane);
    bool ok = false;
    return readCommand(req, req, dst128, 128, nullptr, &ok) && ok;
}

void Hid_Thread::hid_90H_GetMacroKey(uchar macroId, uchar *src128)
{
    const Request req = plainRequest(0x90, 0x00, macroId);
    bool ok = false;
    readCommand(req, req, src128, 128, nullptr, &ok);
}

void Hid_Thread::hid_92H_GetUserPicture(uchar index, uchar colorIndex, uchar *src128)
{
    const Request req = plainRequest(0x92, 0x00, index, colorIndex);
    bool ok = false;
    readCommand(req, req, src128, 128, nullptr, &ok);
}

void Hid_Thread::hid_A1H_GetCurrentProfile(uchar &profileId)
{
    readCurrentProfile(profileId);
}

bool Hid_Thread::readCurrentProfile(uchar &profileId)
{
    // A failed query is a failure, not profile 1: the caller keeps what it knew.
    const Request req = plainRequest(0xA1);
    Request preload = req;
    preload[2] = profileId;
    Request answer{};
    bool ok = false;
    if (!readCommand(req, preload, nullptr, 0, &answer, &ok) || !ok)
        return false;
    profileId = answer[2];
    return true;
}

bool Hid_Thread::hid_B0H_GetSevenColor(uchar *src64)
{
    const Request req = plainRequest(0xB0);
    bool ok = false;
    if (!readCommand(req, req, src64, 64, nullptr, &ok))
        return false;
    return ok;
}

// ---------------------------------------------------------------- event listener

void Hid_Thread::startListener(uint did)
{
    std::lock_guard<std::mutex> lock(listenerMutex);
    const unsigned mine = ++listenerGeneration;
    listening.store(1);
    listenerRunning.store(true);
    std::thread previous = std::move(listenerThread);
    listenerThread = std::thread([this, did, mine, previous = std::move(previous)]() mutable {
        // The one before sees the new generation at its next read's end.
        if (previous.joinable())
            previous.join();
        listenEvents(did, mine);
        {
            std::lock_guard<std::mutex> ended(listenerMutex);
            if (listenerGeneration.load() == mine)
                listenerRunning.store(false);
        }
        endedListeners.fetch_add(1);
    });
}

void Hid_Thread::stopListener()
{
    std::thread last;
    {
        std::lock_guard<std::mutex> lock(listenerMutex);
        ++listenerGeneration;
        listening.store(0);
        last = std::move(listenerThread);
    }
    // Also waits for a listener that is just ending by itself; each waits for the one
    // before it, so when the last has ended all have.
    if (last.joinable())
        last.join();
    listenerRunning.store(false);
}

void Hid_Thread::listenEvents(uint did, unsigned generation)
{
    if (linkPath(did, true).isEmpty())
        return;
    while (listening.load() && listenerGeneration.load() == generation) {
        HidDevice *h = openEventInterface(did);
        if (!h) {
            {
                // A listener that was asked to end meanwhile says nothing: the newer one
                // finds out for itself, and its flag is not this one's to clear.
                std::lock_guard<std::mutex> lock(listenerMutex);
                if (listenerGeneration.load() != generation)
                    return;
                listening.store(0);
            }
            qDebug().noquote() << QStringLiteral("Device removed");
            if (owner)
                owner->deviceGone();
            return;
        }
        // Room for more than an event, so a longer report is seen as such and dropped
        // rather than cut to 12 bytes and taken for one.
        std::array<uchar, kEventBufferBytes> report{};
        const int n = h->readTimeout(report.data(), report.size(), kEventReadTimeoutMs);
        // Delivered even when a newer listener is waiting: it opens the interface only
        // after this one has ended, so it never sees this report.
        if (n == 12 && owner) {
            QVariantList ledType;
            for (int i = 4; i <= 10; ++i)
                ledType.append(static_cast<int>(report[static_cast<size_t>(i)]));
            owner->deviceLightingEvent(ledType);
        }
        eventHandle.reset();
    }
}
