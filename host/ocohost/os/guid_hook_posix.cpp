// Native: winlite's CoCreateGuid takes a hook.
#include "host/ocohost/os/seeded_guids.h"
#include "winlite/testing.h"

namespace ocohost {

bool HookGuidService(std::string*) {
  winlite::testing::SetGuidHook([](GUID* pGuid) {
    NextSeededGuid(pGuid);
    return S_OK;
  });
  return true;
}

void UnhookGuidService() { winlite::testing::SetGuidHook(nullptr); }

}  // namespace ocohost
