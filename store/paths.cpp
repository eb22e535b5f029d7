#include "store/paths.h"

#include <mutex>

namespace paths {

namespace {

std::mutex &folderMutex()
{
    static std::mutex m;
    return m;
}

QString &folder()
{
    static QString f;
    return f;
}

} // namespace

QString writableModules()
{
    std::lock_guard<std::mutex> lock(folderMutex());
    return folder().isEmpty() ? modules() : folder();
}

void setWritableModules(const QString &f)
{
    std::lock_guard<std::mutex> lock(folderMutex());
    folder() = f;
}

} // namespace paths
