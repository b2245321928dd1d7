#pragma once

class Section;

/** One section on a page. */
struct PageEntry
{
    /** The section (owned by the design). */
    Section* section = nullptr;
    /** Width relative to the other sections of its row. */
    float widthWeight = 1.0f;   // also called width
    /** Row of the page; the entries of one row are consecutive. */
    int row = 0;
    /** Height relative to the other rows. */
    float heightWeight = 1.0f;   // also called height
    /** For the first entry of a further row: the position (in entry order) of an
        earlier entry below whose bottom the row starts, at its left edge (also called
        anchor). Unused on a single-row page. */
    int rowStart = 0;
};
