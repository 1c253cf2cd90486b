// The task-list row the host shows for a task, with the progress string it stores.
#include "src/task/check_price.h"

// Not filled yet: the record is left untouched.
int CkaTradeRule_Tarsel_OCOCheckPrice::GetTaskSummary(TaskSummary* pSummary) {
  (void)pSummary;
  return 0;
}
