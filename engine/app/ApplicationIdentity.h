#pragma once
// ApplicationIdentity: who the application is, as the app that runs on the
// engine says (EngineConfig::identity): the store identifier
// ("com.example.game"), the names shown to the player and the version. The
// engine gives none of its own.
#include <string>

namespace engine {

struct ApplicationIdentity {
  std::string identifier;
  std::string productName;
  std::string companyName;
  std::string version = "1.0.0";
};

}  // namespace engine
