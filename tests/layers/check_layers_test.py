#!/usr/bin/env python3
"""scripts/check-layers on small trees: each wrong include is named with its
file, line and rule, and a tree that keeps to the layers passes."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

# (file, its include, what the check must say; None: nothing to say)
CASES = [
    ("engine/core/Clock.h", '#include "game/core/GameMaster.h"', "engine/core/Clock.h:2: engine/ includes game/, a layer above it"),
    ("sdk/storage/Store.cpp", '#include "game/core/GameMaster.h"', "sdk/storage/Store.cpp:2: sdk/ includes game/, a layer above it"),
    ("platform/desktop/Window.cpp", '#include "game/ui/UiKit.h"', "platform/desktop/Window.cpp:2: platform/ may not include game/"),
    ("game/core/Stage.cpp", '#include "app/velmora/RunLog.h"', "game/core/Stage.cpp:2: game/ includes app/, a layer above it"),
    ("engine/scene/Scene.cpp", '#include "tests/e2e/WindowRun.h"', "engine/scene/Scene.cpp:2: engine/ may not include tests/"),
    ("sdk/analytics/Events.cpp", '#include "sdk/ads/AdTypes.h"', "sdk/analytics/Events.cpp:2: sdk/analytics/ includes sdk/ads/"),
    ("game/ui/Button.cpp", '#include "game/scene/ScreensBuilder.h"', "game/ui/Button.cpp:2: game/ui/ includes game/scene/"),
    ("game/progression/RoomEffects.cpp", '#include "game/scene/EffectPrefabs.h"',
     "game/progression/RoomEffects.cpp:2: game/progression/ includes game/scene/"),
    ("game/tools/LaserTherapyTool.cpp", '#include "game/scene/ToolsBuilder.h"',
     "game/tools/LaserTherapyTool.cpp:2: game/tools/ includes game/scene/"),
    ("sdk/core/RuntimeInitializer.cpp", '#include "sdk/consent/ConsentManager.h"',
     "sdk/core/RuntimeInitializer.cpp:2: sdk/core/ includes sdk/consent/"),
    ("sdk/core/SingletonComponent.h", '#include "sdk/platform/ServiceSlot.h"',
     "sdk/core/SingletonComponent.h:2: sdk/core/ includes sdk/platform/"),
    ("sdk/analytics/AnalyticsManager.cpp", '#include "sdk/runtime/RuntimeInitializer.h"',
     "sdk/analytics/AnalyticsManager.cpp:2: sdk/ includes sdk/runtime/"),
    ("sdk/core/ProcessStatics.cpp", '#include "sdk/runtime/RuntimeInitializer.h"',
     "sdk/core/ProcessStatics.cpp:2: sdk/ includes sdk/runtime/"),
    ("sdk/runtime/RuntimeInitializer.cpp", '#include "sdk/consent/ConsentManager.h"', None),
    ("sdk/runtime/RuntimeInitializer.cpp", '#include "sdk/runtime/RuntimeInitializer.h"', None),
    ("sdk/core/SettingsObject.cpp", '#include "sdk/core/ProcessStatics.h"', None),
    ("sdk/core/SettingsObject.cpp", '#include "engine/core/Log.h"', None),
    ("game/autoplay/AutoplayRun.cpp", '#include "sdk/runtime/RuntimeInitializer.h"', None),
    ("game/scene/Builder.cpp", '#include "game/ui/UiKit.h"', None),
    ("sdk/ads/Ads.cpp", '#include "sdk/analytics/AnalyticsManager.h"', None),
    ("platform/web/Page.cpp", '#include "sdk/core/Runtime.h"', None),
    ("app/velmora/Run.cpp", '#include "game/core/GameMaster.h"', None),
    ("engine/core/Log.cpp", "#include <nlohmann/json.hpp>", None),
    ("engine/core/Log.cpp", '#include "Log.h"', None),
]


def run_case(rel, include, expected):
    with tempfile.TemporaryDirectory() as root:
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path))
        with open(path, "w") as f:
            f.write("// a file of the tree\n" + include + "\n")
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        if expected is None:
            if done.returncode != 0:
                return f"{rel} with {include}: expected to pass, got {done.returncode}:\n{done.stdout}"
        elif done.returncode != 1 or expected not in done.stdout:
            return f"{rel} with {include}: expected exit 1 and '{expected}', got {done.returncode}:\n{done.stdout}"
    return None


def main():
    failures = [f for f in (run_case(*case) for case in CASES) if f]
    for failure in failures:
        print(failure)
    print(f"check-layers test: {len(CASES) - len(failures)} of {len(CASES)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
