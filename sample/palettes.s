; The bundled sample: a tiny SNES program that shows its palette. At reset it
; copies the 16 colours of the palette below into the colour memory (CGRAM)
; and fills the screen with a 4 x 4 grid of areas, area n in colour n,
; reading from the top left: colour 0 is the backdrop, colours 1 to 15 are
; tiles of one colour each on background 1.
;
; Assemble with ca65 and link with ld65 and lorom.cfg (sample/assemble).

.p816
.smart

; PPU and CPU registers
INIDISP  = $2100        ; forced blank, brightness
BGMODE   = $2105
BG1SC    = $2107        ; background 1 tilemap address and size
BG12NBA  = $210B        ; background 1 and 2 tile addresses
BG1HOFS  = $210D
BG1VOFS  = $210E
VMAIN    = $2115        ; VRAM address step
VMADD    = $2116        ; VRAM word address
CGADD    = $2121        ; CGRAM colour number
CGDATA   = $2122        ; CGRAM data: low byte, then high byte
TM       = $212C        ; layers on the main screen
NMITIMEN = $4200
MDMAEN   = $420B
RDNMI    = $4210
DMAP0    = $4300        ; DMA channel 0: mode, target, source, size
BBAD0    = $4301
A1T0     = $4302
A1B0     = $4304
DAS0     = $4305

TILEMAP_WORD = $1000    ; where background 1's tilemap goes in VRAM

; One colour word: 5 bits each of red, green and blue, red in the lowest
; bits. With a fourth argument, bit 15 is set too: it plays no part in the
; colour, and some ROMs have it set.
.macro colour red, green, blue, bit15
    .ifblank bit15
        .word red | (green << 5) | (blue << 10)
    .else
        .word red | (green << 5) | (blue << 10) | $8000
    .endif
.endmacro

.segment "PALETTE"
palette:
    colour 0, 0, 0                  ; 0: black, the backdrop
    colour 31, 31, 31               ; 1: white
    colour 31, 0, 0                 ; 2: red
    colour 0, 31, 0                 ; 3: green
    colour 0, 0, 31                 ; 4: blue
    colour 31, 31, 0                ; 5: yellow
    colour 0, 31, 31                ; 6: cyan
    colour 31, 0, 31                ; 7: magenta
    colour 16, 8, 2, set            ; 8: brown, with bit 15 set
    colour 8, 16, 8                 ; 9: leaf green
    colour 4, 6, 20                 ; 10: navy
    colour 20, 20, 20, set          ; 11: grey, with bit 15 set
    colour 28, 18, 6                ; 12: orange
    colour 12, 4, 16                ; 13: plum
    colour 26, 22, 14               ; 14: sand
    colour 1, 2, 3                  ; 15: near black

.segment "GRAPHICS"
; 16 tiles of 8 x 8 pixels, 4 bits per pixel, tile n all in colour n: each
; tile is 8 rows of bit planes 0 and 1, then 8 rows of bit planes 2 and 3.
tiles:
.repeat 16, n
    .repeat 8
        .byte <(-((n >> 0) & 1)), <(-((n >> 1) & 1))
    .endrepeat
    .repeat 8
        .byte <(-((n >> 2) & 1)), <(-((n >> 3) & 1))
    .endrepeat
.endrepeat
tiles_end:

; Background 1's 32 x 32 tilemap: the 256 x 224 screen is 32 x 28 tiles, and
; each area of the grid 8 x 7 tiles (64 x 56 pixels). Entry: the tile number,
; palette 0.
tilemap:
.repeat 32, row
    .repeat 32, column
        .if row < 28
            .word (row / 7) * 4 + column / 8
        .else
            .word 0
        .endif
    .endrepeat
.endrepeat
tilemap_end:

.segment "CODE"
reset:
    sei                         ; no interrupts while setting up
    clc
    xce                         ; native 65816 mode
    cld
    rep #$10                    ; 16-bit X and Y
    sep #$20                    ; 8-bit A
    .i16
    .a8
    ldx #$1FFF
    txs                         ; the stack at the top of work RAM

    lda #$80
    sta INIDISP                 ; forced blank while the PPU is set up
    stz NMITIMEN
    ldx #$0001                  ; the PPU's registers $2101-$2133 to zero
:   stz INIDISP, x
    inx
    cpx #$0034
    bne :-
    stz BG1HOFS                 ; the scroll registers take two writes each
    stz BG1HOFS
    lda #$FF                    ; vertically -1: the first line on screen
    sta BG1VOFS                 ; shows a background's line 1, so its line 0
    lda #$03                    ; needs a scroll of -1 (10 bits: $3FF) to
    sta BG1VOFS                 ; stand at the top

    stz CGADD                   ; the palette into CGRAM, from colour 0 on
    ldx #$0000
:   lda palette, x
    sta CGDATA
    inx
    cpx #32
    bne :-

    lda #$80
    sta VMAIN                   ; VRAM: one word after each high byte
    ldx #$0000
    stx VMADD                   ; the tiles to VRAM word 0, by DMA
    ldx #.loword(tiles)
    ldy #tiles_end - tiles
    jsr dmatovram
    ldx #TILEMAP_WORD
    stx VMADD                   ; the tilemap after them
    ldx #.loword(tilemap)
    ldy #tilemap_end - tilemap
    jsr dmatovram

    lda #$01
    sta BGMODE                  ; mode 1: background 1 has 16 colours a tile
    lda #(TILEMAP_WORD >> 10) << 2
    sta BG1SC                   ; 32 x 32 tilemap
    stz BG12NBA                 ; tiles from VRAM word 0
    lda #$01
    sta TM                      ; background 1 on the main screen
    lda #$0F
    sta INIDISP                 ; display on, full brightness
    lda #$80
    sta NMITIMEN                ; an NMI at every vertical blank
forever:
    wai
    bra forever

; DMA channel 0 copies Y bytes from X in bank 0 to the VRAM data port.
dmatovram:
    lda #$01
    sta DMAP0                   ; two registers in turn: $2118, $2119
    lda #$18
    sta BBAD0
    stx A1T0
    stz A1B0
    sty DAS0
    lda #$01
    sta MDMAEN
    rts

nmi:
    bit RDNMI                   ; acknowledge the vertical blank
    rti

unused:
    rti

.segment "HEADER"
; The cartridge header. sample/assemble sets the checksum, the 16-bit sum of
; all bytes of the ROM, and its complement.
    .byte "TINTTOOLS PALETTES   "   ; title, 21 characters
    .byte $20                       ; LoROM, 2.68 MHz
    .byte $00                       ; ROM only
    .byte $05                       ; ROM size: 2^5 KiB = 32 KiB
    .byte $00                       ; no cartridge RAM
    .byte $01                       ; destination: North America
    .byte $00                       ; licensee: none
    .byte $00                       ; version 1.0
    .word $FFFF                     ; checksum complement
    .word $0000                     ; checksum

.segment "VECTORS"
; Native mode: -, -, COP, BRK, ABORT, NMI, -, IRQ
    .word 0, 0, unused, unused, unused, nmi, 0, unused
; Emulation mode: -, -, COP, -, ABORT, NMI, RESET, IRQ and BRK
    .word 0, 0, unused, 0, unused, unused, reset, unused
