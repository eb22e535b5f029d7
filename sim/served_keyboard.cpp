#include "sim/served_keyboard.h"

#include "sim/shared_protocol.h"

#include <utility>

ServedSimKeyboard::ServedSimKeyboard(std::shared_ptr<SimKeyboard> keyboard, std::string folder)
    : keyboard_(keyboard), folder_(folder), server_(std::move(keyboard), std::move(folder))
{
}

ServedSimKeyboard::~ServedSimKeyboard()
{
    if (thread_.joinable()) {
        server_.quit();
        thread_.join();
    }
    server_.stop();
}

bool ServedSimKeyboard::start(std::string *error, bool *alreadyRunning)
{
    if (thread_.joinable())
        return true;
    if (!server_.start(error, alreadyRunning))
        return false;
    thread_ = std::thread([this] { server_.serve(); });
    return true;
}

std::string ServedSimKeyboard::lockFile() const
{
    return simshared::lockPath(folder_);
}

void ServedSimKeyboard::publishPlugState()
{
    std::string answer;
    server_.control(keyboard_->isPlugged() ? "plug" : "unplug", &answer);
}
