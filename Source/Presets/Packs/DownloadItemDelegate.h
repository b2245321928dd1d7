#pragma once

/** Told by a pack download about its progress and its end. */
class DownloadItemDelegate
{
public:
    virtual ~DownloadItemDelegate() = default;

    /** Fraction of the download received so far (0 .. 1). Called on the download's thread. */
    virtual void downloadProgress (float fraction) = 0;

    /** The download has ended. Called on the download's thread. */
    virtual void downloadFinished (bool success) = 0;
};
