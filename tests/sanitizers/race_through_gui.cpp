// A race of ours that the GUI library calls into: the ThreadSanitizer suppressions must
// still report it. The GUI library itself is not instrumented, so only its own memory
// work is left out of the checks, never code of ours that it calls.
#include <QGuiApplication>
#include <QImage>

#include <thread>

namespace {

int shared = 0; // written by two threads without any synchronisation

// Runs inside QImage's destructor, in the GUI library.
void releasePixels(void *pixels)
{
    shared = 1;
    delete[] static_cast<uchar *>(pixels);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    std::thread other([] { shared = 2; });
    {
        auto *pixels = new uchar[16 * 16 * 4]();
        QImage image(pixels, 16, 16, QImage::Format_ARGB32, releasePixels, pixels);
        image.fill(Qt::red);
    }
    other.join();
    return 0;
}
