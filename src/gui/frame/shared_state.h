// SharedState: what the application object shares with the main window and
// its view: the extension lists, the analysis-target mode, the exclusions,
// the other languages, the latest measurement with its waiting flag, the
// launch mode and the selected-row count. The application object is one;
// the frame and the view read and write its state through this part of it
// and never see the rest.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/frame/ext_list.h"
#include "core/lang/syntax_chooser.h"
#include "core/measure/file_status.h"
#include "core/measure/walk_exclusion.h"

namespace quorvix {

struct SharedState {
  int32_t m_bColumnsSet = 0;  // the view has set up its columns
  // The extension lists, empty until the settings are loaded.
  std::unique_ptr<ExtList> m_pExt = std::make_unique<ExtList>();    // C-family ("ext")
  std::unique_ptr<ExtList> m_pVbExt = std::make_unique<ExtList>();  // VBScript ("vbext"); unused
  std::unique_ptr<ExtList> m_pOpExt = std::make_unique<ExtList>();  // ObjectPascal ("opext")
  int32_t m_bNewResult = 0;        // a measurement waits for the view
  int32_t m_nLaunchMode = 1;       // 1, or 150 after the workspace switch
  std::string m_strWorkspacePath;  // with launch mode 150
  int32_t m_nLang = 0;             // analysis-target mode (Lang); loaded with the settings
  ExclusionSettings m_exclusion;   // what a folder walk leaves out; all off by default
  LanguageSettings m_languages;    // the other languages; off by default
  // The measurement record: the latest path handed to OpenDocumentFile
  // (as given) and the latest count.
  std::string m_strPath;
  int32_t m_nCommentLines = 0;    // C
  int32_t m_nEffectiveSteps = 0;  // B
  int32_t m_nAllSteps = 0;        // A
  uint32_t m_nSelCount = 0;       // selected rows, as the view last recorded
  FileStatus m_fileStatus;
};

}  // namespace quorvix
