#pragma once

#include <QString>
#include <cstdint>

// Plays a media file through the media command interface: the file opens as the device "movie",
// and each member sends its fixed command texts, keeps the code of the last one in Error and, for
// a query, returns the reply. A reply keeps its last text when a query fails; look at Error.
class clsVideos {
public:
    std::int32_t Error = 0;
    QString FileName;

    void stepFrames(std::int32_t numFrames);
    void restoreSizeDefault();
    void openMovie();
    // `hWnd`: the native id of the window the picture goes in (QWidget::winId()).
    void openMovieWindow(std::int32_t hWnd, const QString &WindowStyle);
    void minimizeMovie();
    void playMovie();
    void hideMovie();
    void showMovie();
    void restoreMovie();
    void stopMovie();
    void extractCurrentMovieSize(std::int32_t &wLeft, std::int32_t &wTop, std::int32_t &Width,
                                 std::int32_t &Height);
    void extractDefaultMovieSize(std::int32_t &Width, std::int32_t &Height);
    double getBitsPerPixel();
    QString getMovieInput();
    QString getMovieOutput();
    QString getAudioStatus();
    void sizeLocateMovie(std::int32_t left, std::int32_t top, std::int32_t Width, std::int32_t Height);
    bool isMoviePlaying();
    QString checkError() const;
    QString getDeviceName();
    QString getDeviceVersion();
    std::int32_t getNominalFrameRate();
    std::int32_t getFramePerSecRate();
    QString getCurrentSize();
    QString getDefaultSize();
    std::int32_t getLengthInFrames();
    std::int32_t getLengthInMS();
    void playFullScreen();
    std::int32_t getLengthInSec();
    void setVideoOff();
    void setVideoOn();
    void pauseMovie();
    void resumeMovie();
    std::int32_t getPositionInMS();
    std::int32_t getRate();
    std::int32_t getPositionInFrames();
    QString getStatus();
    void closeMovie();
    QString getFormatPosition();
    QString getFormatLength();
    std::int32_t getVolume();
    QString getVideoStatus();
    QString getTimeFormat();
    std::int32_t getLeftVolume();
    std::int32_t getPositionInSec();
    std::int32_t getRightVolume();
    void setAudioOff();
    void setAudioOn();
    void setLeftOff();
    void setRightOff();
    void setLeftOn();
    void setRightOn();
    void setDoorOpen();
    void setDoorClosed();
    void setVolume(std::int32_t Volume);
    // Raises an overflow when `Second` × 1000 does not fit 32 bits.
    void setPositionTo(std::int32_t Second);
    void restartMovie();
    void rewindByMS(std::int32_t numMS);
    void rewindByFrames(std::int32_t numFrames);
    void rewindBySeconds(std::int32_t numSec);
    void forwardByFrames(std::int32_t numFrames);
    void forwardByMS(std::int32_t numMS);
    void forwardBySeconds(std::int32_t numSec);
    QString checkDeviceReady();
    void setSpeed(std::int32_t Speed);
    void setLeftVolume(std::int32_t Volume);
    void setRightVolume(std::int32_t Volume);
    // Waits that many seconds on the monotonic clock, serving the program's events meanwhile.
    void timeOut(double duration);

    // "h:m:ss" of a number of milliseconds, the hours only when there are any.
    static QString TextoTiempo(std::int64_t milisegundos);

private:
    void Mandar(const QString &comando);
    QString Consultar(const QString &consulta);
    double NumeroDe(const QString &consulta);
    std::int32_t EnteroDe(const QString &consulta);
    void ReproducirDesde(std::int64_t posicion);

    QString m_respuesta;
};
