// An HRESULT thrown inside the framework library is caught here, in another module: the runtime's
// unwinder is shared, so the host is not terminated when the plug-in lets E_FAIL through.
#include <gtest/gtest.h>

#include "platform/afx/afx.h"

namespace {

TEST(CrossModule, HResultExceptionIsCaughtInAnotherModule) {
  HRESULT caught = S_OK;
  try {
    AfxThrowHResult(E_FAIL);
  } catch (const CHResultException& e) {
    caught = e.m_hr;
  }
  EXPECT_EQ(caught, E_FAIL);
}

}  // namespace
