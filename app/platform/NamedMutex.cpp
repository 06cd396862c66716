// Named lock on a system semaphore: opened, never acquired, so a second copy starts normally.
#include "app/platform/NamedMutex.h"

#include <QSystemSemaphore>

NamedMutex::NamedMutex(const QString& name)
    : sem_(std::make_unique<QSystemSemaphore>(name, 1, QSystemSemaphore::Open)) {}

NamedMutex::~NamedMutex() = default;

bool NamedMutex::IsValid() const { return sem_ && sem_->error() == QSystemSemaphore::NoError; }
