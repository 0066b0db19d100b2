# Deployment values that the game's own files do not carry. They are compiled
# into a generated header; change them with -D on the configure line.
set(MARROWKICK_WEB_HOST "www.marrowkick.example" CACHE STRING "Game web site host")
set(MARROWKICK_NOTICE_HOST "notice.marrowkick.example" CACHE STRING "Notice page server host")
set(MARROWKICK_FACEBOOK_URL "https://facebook.marrowkick.example/marrowkick" CACHE STRING "Facebook page")
set(MARROWKICK_TWITTER_URL "https://twitter.marrowkick.example/marrowkick" CACHE STRING "Twitter page")
set(MARROWKICK_YOUTUBE_URL "https://youtube.marrowkick.example/marrowkick" CACHE STRING "YouTube page")
set(MARROWKICK_SUPPORT_EMAIL "support@marrowkick.example" CACHE STRING "Crash report e-mail address")
set(MARROWKICK_SUPPORT_HOST "crash.marrowkick.example" CACHE STRING "Crash report server host")
set(MARROWKICK_SUPPORT_URL "https://support.marrowkick.example/" CACHE STRING "Support web page")
set(MARROWKICK_LOGIN_CONNECT_TIMEOUT_S 10 CACHE STRING "Login service connect time-out, seconds")
set(MARROWKICK_LOGIN_TRANSFER_TIMEOUT_S 30 CACHE STRING "Login service whole-transfer time-out, seconds")

configure_file(${CMAKE_CURRENT_LIST_DIR}/settings.h.in ${CMAKE_BINARY_DIR}/generated/settings.h @ONLY)
