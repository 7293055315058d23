#pragma once
// The host SDK utility. Of the host services it stands for, the game uses only the report
// call, so it is a plain class with that one static operation.

#include <string>

class VelmoraSDKUtils {
 public:
  /// The host class whose static "reportData" takes the report rows.
  static constexpr const char* kReportClass = "com.velmora.internalpush.VLMReportUtils";

  /// Hands one row (a table name and its `&`-joined text) to the host's reporting service,
  /// through the scene's host bridge; nothing when there is none. No answer comes back.
  static void ReportData(const std::string& tableName, const std::string& data);
};
