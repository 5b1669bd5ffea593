#pragma once
// A manager that is brought up once: Init() does the start-up work,
// IsInitialized() tells whether it has run.
namespace Tidekit {

class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual void Init() = 0;
  [[nodiscard]] virtual bool IsInitialized() const = 0;
};

}  // namespace Tidekit
