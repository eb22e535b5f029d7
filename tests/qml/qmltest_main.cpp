// Runner for the scene's Qt Quick Tests; CTest passes the file to run with -input.
#include <QtQuickTest>

QUICK_TEST_MAIN(r5scene_qml)
