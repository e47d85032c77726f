// The program's single document. It reads and stores nothing: the rows live
// in the list, the path and title in the document opening. What it stands
// for is the outcome of an opening: the application's OpenDocumentFile
// returns the document when the path became the document, null otherwise.
#pragma once

namespace quorvix {

class CQuorvixDoc {
 public:
  CQuorvixDoc() = default;
  CQuorvixDoc(const CQuorvixDoc&) = delete;
  CQuorvixDoc& operator=(const CQuorvixDoc&) = delete;
};

}  // namespace quorvix
