// A named system-wide lock that is created at start-up and never waited on.
#pragma once

#include <QString>
#include <memory>

class QSystemSemaphore;

class NamedMutex {
 public:
  explicit NamedMutex(const QString& name);
  ~NamedMutex();
  bool IsValid() const;

 private:
  std::unique_ptr<QSystemSemaphore> sem_;
};
