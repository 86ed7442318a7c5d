// The owner text of a header and footer under account settings: the printer data's job-owner name
// takes the place of the text the printer interface sent when the accounting settings ask for it.
#pragma once

namespace kvt::render {

struct Pdev;
struct HeaderFooter;

// Replaces the record's owner text when the settings choose a stored name and that name is set.
void ApplyAccountOwner(const Pdev* pdev, HeaderFooter* record);

}  // namespace kvt::render
