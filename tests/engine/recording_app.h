#pragma once

#include <QStringList>

// What the stand-in app library saw; the test links the same library the engine loads.
struct RecordedCalls {
    QStringList events;
    QStringList entryArguments;
    QString assetsPath;
};

__attribute__((visibility("default"))) RecordedCalls& recordedCalls();
