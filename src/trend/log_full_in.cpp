/*
 * Stamps this scan's figures with the clock, stores them in the database's trend file, and
 * estimates from the earlier samples; the store's problem becomes the answer's note.
 */
#include "trend/log_full_in.h"

#include "system/clock.h"
#include "system/state_folder.h"
#include "trend/trend_file.h"
#include "trend/trend_store.h"

namespace vendralith {

LogFullIn AskLogFullIn(const LogFullInRequest& request) {
  LogFullIn answer;
  answer.fileName = TrendFileName(request.systemId, request.databaseHost);
  const TrendSample sample{UtcSeconds(), request.fill};
  const StoredTrend stored = StoreSample(request.folder, answer.fileName, sample, request.waitsEnd);
  // Earlier() holds only stored samples older than this scan's, so the new sample goes in
  // separately as now.
  answer.value = HoursText(TenthsUntilFull(stored.Earlier(), sample, request.warningHours));
  answer.note = StateProblemText(stored.problem);
  answer.notKeeping = stored.problem != StateProblem::None && !IsMomentary(stored.problem);
  return answer;
}

std::string TrendFolderPath() { return StateFolderPath(kTrendFolder); }

}  // namespace vendralith
