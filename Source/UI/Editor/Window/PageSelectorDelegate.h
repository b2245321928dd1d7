#pragma once

/** What the page selector reports to its owner (the editor). */
class PageSelectorDelegate
{
public:
    virtual ~PageSelectorDelegate() = default;

    /** A tab was clicked; pageIndex counts from 0 in the order the pages were given. */
    virtual void pageSelected (int pageIndex) = 0;
};
