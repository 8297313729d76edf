/*
 * Writes a heading and its keys into whichever text fields are set.
 */
#include "match/ControlGuideRow.h"

void ControlGuideRow::SetData(const std::string& heading, const std::string& keys) {
  if (headingTxt) headingTxt->set_text(heading);
  if (keysTxt) keysTxt->set_text(keys);
}
